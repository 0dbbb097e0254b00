#pragma once
// A full-window node that can take touches and the Back key.
//
// Touch order: a touch first goes to the menus (front-most first, see Menu); if no menu item
// takes it, to the touch-enabled layers, front-most first, until one returns true from
// onTouchBegan. That layer then gets the moves and the end of the touch. Hidden layers, or
// layers under a hidden ancestor, get nothing.
//
// Keys: Escape (and the platform's back key) goes to every layer that enabled the Back key,
// front-most first. Any other key goes to the key-enabled layers, front-most first, until one
// returns true from onKeyPressed. Focus changes of the window reach every running layer.

#include "pine/Key.h"
#include "pine/Node.h"
#include "pine/Touch.h"

namespace pine {

class Layer : public Node {
  public:
    Layer();

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    void setBackKeyEnabled(bool on) { backKeyEnabled_ = on; }
    bool isKeyEnabled() const { return keyEnabled_; }
    void setKeyEnabled(bool on) { keyEnabled_ = on; }

    // Return true to take the touch (and receive its moves and end).
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    virtual void onBackKey();
    // Return true when the key was used (it goes no further).
    virtual bool onKeyPressed(Key key);
    // The window lost (false) or regained (true) the keyboard focus, or was minimised (false).
    virtual void onFocusChanged(bool focused);

  private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
    bool keyEnabled_ = false;
};

}  // namespace pine
