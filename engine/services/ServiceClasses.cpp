#include "engine/services/ServiceClasses.h"

#include "engine/services/KsPath.h"
#include "engine/services/KsPathManager.h"
#include "engine/services/KsSave.h"
#include "engine/services/KsTimer.h"
#include "engine/services/KsTimerManager.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"

namespace kestrel {

void registerServiceClasses() {
    KsSave::registerClass();
    KsTimer::registerClass();
    KsTimerManager::registerClass();
    KsTween::registerClass();
    KsTweenManager::registerClass();
    KsPath::registerClass();
    KsPathManager::registerClass();
}

}  // namespace kestrel
