#include "tools/assetgen/Generators.h"

#include <exception>
#include <functional>
#include <future>
#include <vector>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/BuiltinArt.h"
#include "tools/assetgen/CommanderArt.h"
#include "tools/assetgen/EffectArt.h"
#include "tools/assetgen/FontFiles.h"
#include "tools/assetgen/MenuArt.h"
#include "tools/assetgen/MusicTrack.h"
#include "tools/assetgen/SeaArt.h"
#include "tools/assetgen/ShipArt.h"
#include "tools/assetgen/SoundEffects.h"
#include "tools/assetgen/Speech.h"
#include "tools/assetgen/TurretArt.h"
#include "tools/assetgen/VesselArt.h"

namespace assetgen {

void Generators::runAll(AssetSink& sink) {
    // The families run side by side. Each uses only its own seeds and files, so the order in
    // which they finish changes no byte.
    std::vector<std::future<void>> jobs;
    for (auto family : {&MusicTrack::make, &SeaArt::make, &EffectArt::make, &MenuArt::make,
                        &SoundEffects::make, &Speech::make, &CommanderArt::make, &ShipArt::make,
                        &TurretArt::make, &VesselArt::make, &FontFiles::make, &BuiltinArt::make})
        jobs.push_back(std::async(std::launch::async, family, std::ref(sink)));
    // Every job is waited for before the first failure is passed on.
    std::exception_ptr failure;
    for (auto& job : jobs) {
        try {
            job.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace assetgen
