/*
 * Lets a scene override just the steps it needs; both do nothing by default.
 */
#pragma once

#include "objects/GameObject.h"

class CGameScene : public CGameObject {
  public:
    virtual void Init() {}
    virtual void Update() {}
};
