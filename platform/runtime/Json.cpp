#include "platform/runtime/Json.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/Error.h"

namespace platform {

namespace {

using Ordered = nlohmann::ordered_json;

// Whole numbers that fit an Int become Ints, the rest Floats.
template <typename Whole>
Dynamic wholeNumber(Whole v) {
    const double asFloat = static_cast<double>(v);
    if (asFloat >= -2147483648.0 && asFloat <= 2147483647.0)
        return Dynamic(static_cast<std::int64_t>(v));
    return Dynamic(asFloat);
}

// Builds dynamic values straight from the parser's events. Each open array or object gathers
// its items in a plain list; an object's fields become an anonymous object when it closes,
// which matches repeated names through an index (the first position, the last value), so an
// object of many fields is read in time linear in its size.
class DynamicBuilder : public nlohmann::json_sax<Ordered> {
public:
    Dynamic result;

    bool null() override { return add(Dynamic()); }
    bool boolean(bool v) override { return add(Dynamic(v)); }
    bool number_integer(number_integer_t v) override { return add(wholeNumber(v)); }
    bool number_unsigned(number_unsigned_t v) override { return add(wholeNumber(v)); }
    bool number_float(number_float_t v, const string_t&) override { return add(Dynamic(v)); }
    bool string(string_t& v) override { return add(Dynamic(std::move(v))); }
    bool binary(binary_t&) override { return add(Dynamic()); }  // no JSON text holds one

    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& name) override {
        limitDepth();
        _open.back().key = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        throw Error(std::string("Json: ") + error.what());
    }

private:
    struct Container {
        bool isObject = false;
        std::string key;  // the name the next value of an object is given
        std::vector<Dynamic> items;
        std::vector<AnonObject::Field> fields;
    };

    // Hostile depth stops as soon as it is met.
    void limitDepth() const {
        if (_open.size() > static_cast<std::size_t>(Json::MAX_DEPTH))
            throw Error("Json: text nested too deeply");
    }

    bool add(Dynamic value) {
        limitDepth();
        if (_open.empty()) {
            result = std::move(value);
        } else if (Container& into = _open.back(); into.isObject) {
            into.fields.emplace_back(std::move(into.key), std::move(value));
        } else {
            into.items.push_back(std::move(value));
        }
        return true;
    }

    bool open(bool isObject) {
        limitDepth();
        _open.emplace_back().isObject = isObject;
        return true;
    }

    bool close() {
        Container done = std::move(_open.back());
        _open.pop_back();
        return add(done.isObject ? Dynamic::anon(std::move(done.fields))
                                 : Dynamic::array(std::move(done.items)));
    }

    std::vector<Container> _open;
};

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
            // The names are distinct already: appended without the search o[name] makes,
            // which would make an object of many fields quadratic.
            Ordered o = Ordered::object();
            auto& fields = o.get_ref<Ordered::object_t&>();
            fields.reserve(v.anonObject()->fields().size());
            for (const auto& [name, value] : v.anonObject()->fields())
                fields.emplace_back(name, toJson(value, depth + 1));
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
    DynamicBuilder builder;
    Ordered::sax_parse(text.begin(), text.end(), &builder);
    return std::move(builder.result);
}

std::string Json::stringify(const Dynamic& value, std::string_view indent) {
    Ordered j = toJson(value, 0);
    // Invalid UTF-8 in a text is replaced rather than thrown: a value always writes.
    const auto replace = Ordered::error_handler_t::replace;
    if (indent.empty()) return j.dump(-1, ' ', false, replace);
    return j.dump(static_cast<int>(indent.size()), indent[0], false, replace);
}

}  // namespace platform
