/*
 * Defines the abstract queue's virtual destructor out of line.
 */
#include "VexoKit/System/MainQueue.hpp"

namespace vexo {

MainQueue::~MainQueue() = default;

}  // namespace vexo
