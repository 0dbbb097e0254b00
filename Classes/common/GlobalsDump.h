#pragma once
// Every ALL_ global as one JSON object, for the script driver.

#include "pine/JsonWriter.h"

namespace GlobalsDump {
void write(pine::JsonWriter& json);
}
