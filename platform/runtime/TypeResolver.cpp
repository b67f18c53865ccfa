/*
 * Provides two shared resolvers: one forwards class and enumeration names to the ClassInfo and
 * EnumInfo registries, the other answers null for every name.
 */
#include "platform/runtime/TypeResolver.h"

#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/EnumInfo.h"

namespace platform {

namespace {

class NullResolver final : public TypeResolver {
public:
    const ClassInfo* resolveClass(const std::string&) const override { return nullptr; }
    const EnumInfo* resolveEnum(const std::string&) const override { return nullptr; }
};

class RegistryResolver final : public TypeResolver {
public:
    const ClassInfo* resolveClass(const std::string& name) const override {
        return ClassInfo::resolve(name);
    }
    const EnumInfo* resolveEnum(const std::string& name) const override {
        return EnumInfo::resolve(name);
    }
};

}  // namespace

// Each accessor returns a function-local static, built once on the first call and shared by every
// caller afterwards.
const TypeResolver& TypeResolver::registry() {
    static const RegistryResolver resolver;
    return resolver;
}

const TypeResolver& TypeResolver::none() {
    static const NullResolver resolver;
    return resolver;
}

}  // namespace platform
