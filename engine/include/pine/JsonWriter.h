#pragma once
// Builds compact JSON text: objects, arrays, numbers, strings, booleans.

#include <string>
#include <string_view>
#include <vector>

namespace pine {

class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // Inside an object: the key of the next value.
    JsonWriter& key(std::string_view k);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int i);
    JsonWriter& value(long long i);
    JsonWriter& value(unsigned long long i);
    JsonWriter& value(double d);
    JsonWriter& value(float f) { return value(static_cast<double>(f)); }
    JsonWriter& null();

    const std::string& str() const { return out_; }

  private:
    void separate();
    void writeString(std::string_view s);
    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
};

}  // namespace pine
