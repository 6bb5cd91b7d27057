/*
 * Runs a JSON text through the SAX parser of nlohmann/json to see whether its nesting and number
 * of containers stay within limits. Each callback returns whether to go on: values and keys always
 * do, while an opening bracket or a syntax error can end the pass. The first finding stays in
 * `shape`, which checkJsonShape returns.
 */
#include "common/jsonshape.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Counts containers and depth; every value is passed over.
class ShapeCounter : public nlohmann::json_sax<Json> {
public:
    explicit ShapeCounter(const JsonShapeLimits& limits) : m_Limits(limits) {}

    JsonShape shape = JsonShape::Within;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        shape = JsonShape::Malformed;
        return false;
    }

private:
    bool open()
    {
        // With maxDepth 2, [[1]] passes and the third bracket of [[[1]]] gives TooDeep. A
        // container refused for its depth is not counted any more.
        if (++m_nDepth > m_Limits.maxDepth)
            shape = JsonShape::TooDeep;
        else if (++m_nContainers > m_Limits.maxContainers)
            shape = JsonShape::TooManyContainers;
        return shape == JsonShape::Within;
    }
    bool close()
    {
        // Only the depth falls again; the count covers the whole text. So [[],[]] reaches depth 2
        // but counts 3 containers.
        --m_nDepth;
        return true;
    }

    JsonShapeLimits m_Limits;
    int m_nDepth = 0;
    std::size_t m_nContainers = 0;
};

} // namespace

JsonShape checkJsonShape(std::string_view text, const JsonShapeLimits& limits)
{
    ShapeCounter counter(limits);
    // A number beyond the range of a double is the parser's to report as well.
    try {
        // The returned bool can be ignored, since a callback that returns false has set `shape`
        // before.
        Json::sax_parse(text, &counter);
    } catch (const Json::exception&) {
        return JsonShape::Malformed;
    }
    return counter.shape;
}
