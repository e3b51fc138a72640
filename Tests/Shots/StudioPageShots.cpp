// The Studio's pages, each alone at the page area's size of a 1240 × 790 window.
#include <memory>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

const ShotGroup group([](ShotList& shots) {
    for (const auto& tabCase : EnumTraits<KesraStudioTab>::cases) {
        for (const VexoLanguage language : shotLanguages) {
            const KesraStudioTab tab = tabCase.value;
            shots.add("studio-pages/" + std::string(tabCase.raw) + "-laptop-" + languageSuffix(language),
                      [tab, language] {
                          ShotStudio studio({.machine = ShotMachine::laptop, .language = language});
                          std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(tab, studio.viewModel()));
                          return grabWidget(*page, QSize(1003, 662));
                      });
        }
    }
});

}  // namespace
