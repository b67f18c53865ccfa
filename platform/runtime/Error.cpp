/*
 * Out-of-line body of the cold helper that raises NullObjectReference.
 */
#include "platform/runtime/Error.h"

namespace platform {

void throwNullObjectReference() { throw NullObjectReference(); }

}  // namespace platform
