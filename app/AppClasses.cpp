#include "app/AppClasses.h"

#include "app/DefaultAssetLibrary.h"
#include "app/DocumentClass.h"
#include "app/Main.h"
#include "app/ProjectClass.h"
#include "app/__ASSET__assets_sounds_beep_ogg.h"
#include "app/__ASSET__assets_sounds_kestrel_ogg.h"
#include "platform/system/Assets.h"

void registerAppClasses() {
    __ASSET__assets_sounds_beep_ogg::registerClass();
    __ASSET__assets_sounds_kestrel_ogg::registerClass();
    DefaultAssetLibrary::registerClass();
    Main::registerClass();
    DocumentClass::registerClass();
    ProjectClass::registerClass();
}

void installAssetCatalogue() {
    platform::Assets::setDefaultLibraryFactory(
        [] { return platform::Ref<platform::AssetLibrary>(platform::make<DefaultAssetLibrary>()); });
}
