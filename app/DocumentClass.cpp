/*
 * A Main whose stage is always the application's stage; registration names it with Main as its
 * parent.
 */
#include "app/DocumentClass.h"

#include "platform/backend/Application.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"

platform::Stage* DocumentClass::get_stage() const { return platform::Application::stage(); }

void DocumentClass::registerClass() {
    platform::ClassInfo::define<DocumentClass>("DocumentClass").parent<Main>();
}
