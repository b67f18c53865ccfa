#include "platform/runtime/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/Error.h"

namespace platform {

namespace {

using Ordered = nlohmann::ordered_json;

Dynamic toDynamic(const Ordered& j) {
    switch (j.type()) {
        case Ordered::value_t::boolean: return Dynamic(j.get<bool>());
        case Ordered::value_t::number_integer:
        case Ordered::value_t::number_unsigned: {
            double v = j.get<double>();
            if (v >= -2147483648.0 && v <= 2147483647.0) return Dynamic(j.get<std::int64_t>());
            return Dynamic(v);
        }
        case Ordered::value_t::number_float: return Dynamic(j.get<double>());
        case Ordered::value_t::string: return Dynamic(j.get<std::string>());
        case Ordered::value_t::array: {
            std::vector<Dynamic> items;
            items.reserve(j.size());
            for (const auto& item : j) items.push_back(toDynamic(item));
            return Dynamic::array(std::move(items));
        }
        case Ordered::value_t::object: {
            std::vector<std::pair<std::string, Dynamic>> fields;
            for (const auto& [key, item] : j.items()) fields.emplace_back(key, toDynamic(item));
            return Dynamic::anon(std::move(fields));
        }
        default: return Dynamic();
    }
}

Ordered toJson(const Dynamic& v, int depth) {
    if (depth > Json::MAX_DEPTH)
        throw Error("Json: value nested too deeply (or containing itself)");
    switch (v.kind()) {
        case Dynamic::Kind::Bool: return v.toBool();
        case Dynamic::Kind::Int: return v.toInt();
        case Dynamic::Kind::Float:
            return std::isfinite(v.toFloat()) ? Ordered(v.toFloat()) : Ordered();
        case Dynamic::Kind::String: return v.stringRef();
        case Dynamic::Kind::Enum: return v.toString();
        case Dynamic::Kind::Array: {
            Ordered a = Ordered::array();
            for (int i = 0; i < v.length(); ++i) a.push_back(toJson(v.at(i), depth + 1));
            return a;
        }
        case Dynamic::Kind::Anon: {
            Ordered o = Ordered::object();
            for (const auto& [name, value] : v.anonObject()->fields())
                o[name] = toJson(value, depth + 1);
            return o;
        }
        case Dynamic::Kind::Object: {
            Ordered o = Ordered::object();
            const Object& object = *v.object();
            if (const ClassInfo* cls = ClassInfo::of(object))
                for (const auto& name : cls->instanceFields())
                    o[name] = toJson(cls->getField(object, name), depth + 1);
            return o;
        }
        default: return Ordered();
    }
}

}  // namespace

Dynamic Json::parse(std::string_view text) {
    // The callback sees every nesting level as it opens, so hostile depth stops early.
    auto limitDepth = [](int depth, Ordered::parse_event_t, Ordered&) {
        if (depth > MAX_DEPTH) throw Error("Json: text nested too deeply");
        return true;
    };
    try {
        return toDynamic(Ordered::parse(text.begin(), text.end(), limitDepth));
    } catch (const Ordered::exception& e) {
        throw Error(std::string("Json: ") + e.what());
    }
}

std::string Json::stringify(const Dynamic& value, std::string_view indent) {
    Ordered j = toJson(value, 0);
    // Invalid UTF-8 in a text is replaced rather than thrown: a value always writes.
    const auto replace = Ordered::error_handler_t::replace;
    if (indent.empty()) return j.dump(-1, ' ', false, replace);
    return j.dump(static_cast<int>(indent.size()), indent[0], false, replace);
}

}  // namespace platform
