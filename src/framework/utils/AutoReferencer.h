#pragma once
#include "engine/core/Component.h"
// An empty generic base for components that look up their own references. It adds nothing; it only marks
// the component type.
namespace rh {

template <class T>
class AutoReferencer : public Component {};

}  // namespace rh
