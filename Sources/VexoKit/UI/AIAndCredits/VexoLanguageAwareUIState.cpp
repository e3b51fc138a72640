#include "VexoKit/UI/AIAndCredits/VexoLanguageAwareUIState.hpp"

#include <string>

#include <QCoreApplication>
#include <QMetaObject>

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

VexoLanguageAwareUIState::VexoLanguageAwareUIState(QObject* parent) : QObject(parent) {
    observation_ = NotificationCenter::defaultCenter().addObserver(
        std::string(vexoLanguageDidChange), [this](const Notification&) {
            if (QCoreApplication::instance() == nullptr) return;
            // The counter moves on a later turn of the main loop. The call is queued on this
            // object, so Qt drops it when the state is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    ++languageRevision_;
                    emit languageRevisionChanged(languageRevision_);
                },
                Qt::QueuedConnection);
        });
}

VexoLanguageAwareUIState::~VexoLanguageAwareUIState() { observation_.cancel(); }

VexoLanguage VexoLanguageAwareUIState::resolvedLanguage(std::optional<VexoLanguage> languageOverride) const {
    return languageOverride ? *languageOverride : VexoLanguage::current();
}

QString VexoLanguageAwareUIState::text(std::string_view en, std::string_view tr,
                                       std::optional<VexoLanguage> languageOverride) const {
    return QString::fromStdString(vexoText(en, tr, resolvedLanguage(languageOverride)));
}

}  // namespace vexo
