#pragma once
// Chapter select. For now a plain screen with Back; its pages come with their own work.

#include <memory>

#include "pine/Layer.h"
#include "pine/Scene.h"

class C_ZhangJie_Chose : public pine::Layer {
  public:
    static std::unique_ptr<pine::Scene> scene();
    C_ZhangJie_Chose();
    void Menu_Back();
    void onBackKey() override { Menu_Back(); }
};
