/*
 * Records a frame's children front to back and becomes their container.
 */
#include "runtime/forms/frame.h"

namespace rt {

void Frame::setDrawOrder(std::vector<Control*> frontToBack) {
  drawOrder_ = std::move(frontToBack);
  for (Control* c : drawOrder_) c->setContainer(this);
}

}  // namespace rt
