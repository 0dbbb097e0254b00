#pragma once
// The root of what the Stage shows. A scene is sized to the window.

#include "pine/Node.h"

namespace pine {

class Scene : public Node {
  public:
    Scene();
};

}  // namespace pine
