#pragma once
// What the application does once the engine is up: first scene, background handling, and the
// game's commands and fields for the script driver.

namespace pine {
class App;
}

namespace GameEntry {
void start(pine::App& app);
}
