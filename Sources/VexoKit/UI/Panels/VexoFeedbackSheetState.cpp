#include "VexoKit/UI/Panels/VexoFeedbackSheetState.hpp"

// The state is all in its header; this file gives it its meta-object.
