/*
 * Wraps the adapters and pointer bytes made by ClassBuilder into the std::function members that
 * ClassInfo stores. Each Bound struct pairs one adapter with its pointer bytes, plus the
 * registered defaults for calls, and forwards the call to the adapter. Every member of a given
 * kind is therefore stored as the same callable type. The add functions choose the member kind and
 * pass ClassInfo a reader, a writer or a caller. A missing write adapter becomes a null setter,
 * which makes the member read-only.
 */
#include "platform/runtime/ClassBuilder.h"

namespace platform::reflection_detail {

namespace {

// The callables the members' std::functions hold: the adapter for the member's signature and
// the member's pointer. Only these few types instantiate std::function.
struct BoundRead {
    // The adapter turns `target` back into the typed member pointer and converts the result to
    // Dynamic.
    ReadAdapter read;
    PointerBytes target;
    Dynamic operator()(Object& o) const { return read(target, o); }
};

struct BoundWrite {
    WriteAdapter write;
    PointerBytes target;
    void operator()(Object& o, const Dynamic& v) const { write(target, o, v); }
};

struct BoundCall {
    CallAdapter call;
    PointerBytes target;
    // These are kept from registration and passed on every call, where argumentAt uses them for
    // the trailing parameters a call leaves out.
    std::vector<Dynamic> defaults;
    Dynamic operator()(Object& o, const std::vector<Dynamic>& args) const {
        return call(target, o, args, defaults);
    }
};

struct BoundStaticRead {
    StaticReadAdapter read;
    PointerBytes target;
    Dynamic operator()() const { return read(target); }
};

struct BoundStaticWrite {
    StaticWriteAdapter write;
    PointerBytes target;
    void operator()(const Dynamic& v) const { write(target, v); }
};

struct BoundStaticCall {
    StaticCallAdapter call;
    PointerBytes target;
    std::vector<Dynamic> defaults;
    Dynamic operator()(const std::vector<Dynamic>& args) const {
        return call(target, args, defaults);
    }
};

ClassInfo::Setter writerOf(WriteAdapter write, PointerBytes target) {
    // A null adapter gives a null setter rather than a callable that would call through a null
    // pointer.
    if (!write) return nullptr;
    return BoundWrite{write, target};
}

ClassInfo::StaticSetter staticWriterOf(StaticWriteAdapter write, PointerBytes target) {
    if (!write) return nullptr;
    return BoundStaticWrite{write, target};
}

}  // namespace

void addField(ClassInfo& info, std::string_view name, ReadAdapter read, WriteAdapter write,
              PointerBytes member) {
    // A field has no caller; reading and writing go through the same member pointer.
    info.addMember(std::string(name), ClassInfo::MemberKind::Field, BoundRead{read, member},
                   writerOf(write, member), nullptr);
}

void addProperty(ClassInfo& info, std::string_view name, ReadAdapter read, PointerBytes getter,
                 WriteAdapter write, PointerBytes setter) {
    // A read-only property arrives with a null write adapter and empty setter bytes, so it gets no
    // writer.
    info.addMember(std::string(name), ClassInfo::MemberKind::Property, BoundRead{read, getter},
                   writerOf(write, setter), nullptr);
}

void setPlainAccess(ClassInfo& info, std::string_view name, ReadAdapter read, WriteAdapter write,
                    PointerBytes storage) {
    // The property must already be added under `name`; this attaches storage-level access for
    // reads and writes that bypass the accessors.
    info.setPlainAccess(name, BoundRead{read, storage}, writerOf(write, storage));
}

void addMethod(ClassInfo& info, std::string_view name, CallAdapter call, PointerBytes method,
               std::vector<Dynamic> defaults) {
    // A method has only a caller, so its reader and writer are null.
    info.addMember(std::string(name), ClassInfo::MemberKind::Method, nullptr, nullptr,
                   BoundCall{call, method, std::move(defaults)});
}

void addStaticField(ClassInfo& info, std::string_view name, StaticReadAdapter read,
                    StaticWriteAdapter write, PointerBytes variable) {
    // Statics are registered apart from instance members, and their callables take no object.
    info.addStatic(std::string(name), ClassInfo::MemberKind::Field, BoundStaticRead{read, variable},
                   staticWriterOf(write, variable), nullptr);
}

void addStaticProperty(ClassInfo& info, std::string_view name, StaticReadAdapter read,
                       PointerBytes getter, StaticWriteAdapter write, PointerBytes setter) {
    info.addStatic(std::string(name), ClassInfo::MemberKind::Property,
                   BoundStaticRead{read, getter}, staticWriterOf(write, setter), nullptr);
}

void addStaticMethod(ClassInfo& info, std::string_view name, StaticCallAdapter call,
                     PointerBytes function, std::vector<Dynamic> defaults) {
    info.addStatic(std::string(name), ClassInfo::MemberKind::Method, nullptr, nullptr,
                   BoundStaticCall{call, function, std::move(defaults)});
}

}  // namespace platform::reflection_detail
