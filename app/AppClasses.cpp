/*
 * Two boot-time hooks. One registers the application's classes by name. The other makes the asset
 * registry build a new DefaultAssetLibrary from its factory whenever it needs the default library.
 */
#include "app/AppClasses.h"

#include "app/DefaultAssetLibrary.h"
#include "app/DocumentClass.h"
#include "app/Main.h"
#include "app/ProjectClass.h"
#include "app/AssetSoundBeepOgg.h"
#include "app/AssetSoundKestrelOgg.h"
#include "platform/system/Assets.h"

void registerAppClasses() {
    AssetSoundBeepOgg::registerClass();
    AssetSoundKestrelOgg::registerClass();
    DefaultAssetLibrary::registerClass();
    Main::registerClass();
    DocumentClass::registerClass();
    ProjectClass::registerClass();
}

void installAssetCatalogue() {
    platform::Assets::setDefaultLibraryFactory([] {
        return platform::Ref<platform::AssetLibrary>(platform::make<DefaultAssetLibrary>());
    });
}
