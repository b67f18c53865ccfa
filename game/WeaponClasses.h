#pragma once

// Registers the turrets, bullets, bullet manager, boats and planes by name.
void registerWeaponClasses();
