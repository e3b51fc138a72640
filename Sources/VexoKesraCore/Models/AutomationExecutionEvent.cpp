#include "VexoKesraCore/Models/AutomationExecutionEvent.hpp"
