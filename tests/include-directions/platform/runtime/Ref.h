#pragma once
// Bottom of the tree: includes nothing of its own.
