#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QObject>
#include <QString>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"

namespace vexo {

/// The state of a top-level credits or AI view that must redraw in a new interface language.
/// Every language-change notification raises `languageRevision` by one on a later turn of the
/// main thread's event loop (never during the post itself); a notification still pending when the
/// state is destroyed changes nothing. Views read the revision in their text lookups and redraw
/// on `languageRevisionChanged`. Use on the main thread.
class VexoLanguageAwareUIState : public QObject {
    Q_OBJECT

public:
    explicit VexoLanguageAwareUIState(QObject* parent = nullptr);
    ~VexoLanguageAwareUIState() override;

    std::int64_t languageRevision() const { return languageRevision_; }

    /// The language of a view's texts: its override, else the interface language read now.
    VexoLanguage resolvedLanguage(std::optional<VexoLanguage> languageOverride) const;
    /// One text of the view: English or Turkish (or a language pack's) in the resolved language.
    QString text(std::string_view en, std::string_view tr, std::optional<VexoLanguage> languageOverride) const;

signals:
    void languageRevisionChanged(qint64 revision);

private:
    NotificationCenter::Observation observation_;
    std::int64_t languageRevision_ = 0;
};

}  // namespace vexo
