#pragma once
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

// Writes compact JSON to a stream. Text from the model is Windows-1252 and is written as UTF-8;
// doubles are written in the shortest form that reads back to the same value, and values that
// JSON cannot hold (infinities, NaN) as null.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out);

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // A member name (Windows-1252 text) inside an object; the value follows.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view cp1252Text);
    JsonWriter& value(const char* cp1252Text) { return value(std::string_view(cp1252Text)); }
    // Text that is UTF-8 already (messages, file names); bytes that are not are written as U+FFFD.
    JsonWriter& utf8Value(std::string_view utf8Text);
    JsonWriter& value(double number);
    // A double that shows a fraction also when it is whole ("50.0"), so that readers that type a
    // field by its values (GDAL) see a real number in every feature.
    JsonWriter& real(double number);
    JsonWriter& value(int number);
    JsonWriter& value(std::uint32_t number);
    JsonWriter& value(bool flag);
    JsonWriter& null();

private:
    void beforeValue();
    void writeString(std::string_view utf8Text);
    void writeDouble(double number, bool withFraction);

    std::ostream& m_Out;
    // One entry per open object or array: whether it already holds an element.
    std::vector<bool> m_HasElement;
    bool m_bAfterKey = false;
};
