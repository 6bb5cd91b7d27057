/*
 * Writes JSON straight to the stream as the calls come in, without keeping the document. Commas
 * are settled by beforeValue from two pieces of state: a stack with one flag per open object or
 * array, and a flag that a key was just written. Nesting is left to the caller: each end call must
 * close the matching begin, and inside an object a key must come before each value.
 */
#include "exchange/jsonwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "model/codepage.h"

JsonWriter::JsonWriter(std::ostream& out) : m_Out(out) {}

void JsonWriter::beforeValue()
{
    // A value after its key takes no comma, since key() has already written the one before the
    // pair. For {"a":1,"b":2} the only comma comes from key("b").
    if (m_bAfterKey) {
        m_bAfterKey = false;
        return;
    }
    if (!m_HasElement.empty()) {
        if (m_HasElement.back())
            m_Out << ',';
        m_HasElement.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject()
{
    // Must run before the push, so that it marks the new object as an element of its parent and
    // not of itself.
    beforeValue();
    m_Out << '{';
    m_HasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    m_HasElement.pop_back();
    m_Out << '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    beforeValue();
    m_Out << '[';
    m_HasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    m_HasElement.pop_back();
    m_Out << ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    beforeValue();
    writeString(cp1252ToUtf8(name));
    m_Out << ':';
    m_bAfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view cp1252Text)
{
    beforeValue();
    writeString(cp1252ToUtf8(cp1252Text));
    return *this;
}

JsonWriter& JsonWriter::utf8Value(std::string_view utf8Text)
{
    beforeValue();
    writeString(validUtf8(utf8Text)); // a file name from the terminal may be any bytes
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    writeDouble(number, false);
    return *this;
}

JsonWriter& JsonWriter::real(double number)
{
    writeDouble(number, true);
    return *this;
}

void JsonWriter::writeDouble(double number, bool withFraction)
{
    // null() calls beforeValue itself, so this test has to come first; a second call would put in
    // a stray comma.
    if (!std::isfinite(number)) {
        null();
        return;
    }
    beforeValue();
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    m_Out.write(buffer, result.ptr - buffer);
    // 50 is written as "50" and gets ".0", while "1e+30" is left alone, since a fraction after the
    // exponent would not be a number.
    if (withFraction
        && std::find_if(buffer, result.ptr, [](char c) { return c == '.' || c == 'e'; }) == result.ptr)
        m_Out << ".0";
}

JsonWriter& JsonWriter::value(int number)
{
    beforeValue();
    m_Out << number;
    return *this;
}

JsonWriter& JsonWriter::value(std::uint32_t number)
{
    beforeValue();
    m_Out << number;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    beforeValue();
    m_Out << (flag ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    m_Out << "null";
    return *this;
}

void JsonWriter::writeString(std::string_view utf8Text)
{
    static const char* const hex = "0123456789abcdef";
    m_Out << '"';
    for (char c : utf8Text) {
        switch (c) {
        case '"':
            m_Out << "\\\"";
            break;
        case '\\':
            m_Out << "\\\\";
            break;
        case '\n':
            m_Out << "\\n";
            break;
        case '\r':
            m_Out << "\\r";
            break;
        case '\t':
            m_Out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                m_Out << "\\u00" << hex[(c >> 4) & 0xF] << hex[c & 0xF];
            else
                m_Out << c;
        }
    }
    m_Out << '"';
}
