#pragma once

#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

class PopoverButton;
class PopoverText;

/// "VexoHalt: N Hung" with the button that opens VexoHalt, shown while VexoMemra is not
/// installed and VexoHalt reports hung applications.
class PopoverHungAppsBanner : public VexoGlassCard {
public:
    PopoverHungAppsBanner(KesraSuiteAccess suite, QWidget* parent = nullptr);

    void set(const std::string& text, const std::string& buttonTitle);
    PopoverText& label() const { return *label_; }
    PopoverButton& openButton() const { return *open_; }

private:
    KesraSuiteAccess suite_;
    PopoverText* label_;
    PopoverButton* open_;
};

}  // namespace vexo
