#include "VexoKesraApp/Views/KesraTextLengthValidator.hpp"

#include <QLineEdit>

#include <string>

namespace vexo {

KesraTextLengthValidator::KesraTextLengthValidator(TextLengthLimit limit, QObject* parent)
    : QValidator(parent), limit_(limit) {}

void KesraTextLengthValidator::install(QLineEdit& field, TextLengthLimit limit) {
    field.setValidator(new KesraTextLengthValidator(limit, &field));
}

QValidator::State KesraTextLengthValidator::validate(QString& input, int& position) const {
    const std::string text = input.toStdString();
    const std::string_view kept = limit_.prefix(text);
    if (kept.size() == text.size()) return Acceptable;
    // The field had fitted before this change, so what ends at the cursor is what came in: at the
    // end it can be cut; anywhere else, cutting the end would drop text the user already had.
    if (position < input.size()) return Invalid;
    input = QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size()));
    position = static_cast<int>(input.size());
    return Acceptable;
}

}  // namespace vexo
