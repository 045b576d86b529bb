#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

/// A dynamically typed value as read from property lists and settings: nothing, a boolean,
/// an integer, a real, a text, a list or a dictionary. Conversions never fail: a value that
/// does not convert gives 0, false, the empty text or an empty container.
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v) : _data(v) {}
    explicit Value(int v) : _data(static_cast<std::int64_t>(v)) {}
    explicit Value(std::int64_t v) : _data(v) {}
    explicit Value(float v) : _data(static_cast<double>(v)) {}
    explicit Value(double v) : _data(v) {}
    explicit Value(const char* v) : _data(std::string(v)) {}
    explicit Value(std::string v) : _data(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::NONE; }

    bool asBool() const;
    /// Numbers beyond the result's range saturate at its ends; a NaN gives 0.
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    // Containers live on the heap so that Value may hold containers of itself; copies are deep.
    template <typename T>
    struct Box {
        std::unique_ptr<T> items;
    };
    using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string, Box<ValueVector>, Box<ValueMap>>;
    static Data copyOf(const Data& data);
    Data _data;
};

} // namespace engine
