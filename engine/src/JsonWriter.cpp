/*
 * Builds JSON text piece by piece in out_ and places the commas itself. first_ holds one flag for
 * each open object or array, true until something is written in it; afterKey_ says that a key
 * awaits its value. Nesting is left to the caller: ends must match begins, and inside an object
 * each value needs a key before it.
 */
#include "pine/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace pine {

// In {"a":1,"b":2} the first key finds its flag true and writes no comma, a value after a key only
// clears afterKey_, and the second key writes the comma.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    if (!first_.empty()) first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    if (!first_.empty()) first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
    separate();
    writeString(k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    separate();
    writeString(s);
    return *this;
}

void JsonWriter::writeString(std::string_view s) {
    out_ += '"';
    for (char ch : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out_ += buf;
                } else {
                    out_ += ch;
                }
        }
    }
    out_ += '"';
}

JsonWriter& JsonWriter::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
    return *this;
}

// Without this overload an int would convert equally well to bool, long long or double, and the
// call would be ambiguous.
JsonWriter& JsonWriter::value(int i) {
    return value(static_cast<long long>(i));
}

JsonWriter& JsonWriter::value(long long i) {
    separate();
    out_ += std::to_string(i);
    return *this;
}

JsonWriter& JsonWriter::value(unsigned long long i) {
    separate();
    out_ += std::to_string(i);
    return *this;
}

JsonWriter& JsonWriter::value(double d) {
    separate();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(d)) {
        out_ += "null";
        return *this;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

}  // namespace pine
