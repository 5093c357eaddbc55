#pragma once

#include "controls/EFocCol.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <functional>

class QWidget;

namespace qarn::controls {

// Highlights the input control that has the keyboard focus, anywhere in the application, and gives
// it back its own colour and font when the focus moves on. At most one control is highlighted.
class TEvFocusColor final : public QObject {
    Q_OBJECT
public:
    explicit TEvFocusColor(QWidget* owner);
    ~TEvFocusColor() override;

    RegrasFoco regras() const { return regras_; }
    void setChangeColor(bool v);
    void setChangeFont(bool v);
    void setColor(const QColor& cor);
    void setFont(const QFont& fonte);
    void setControls(TEvFocusControls controles);
    void setSpecialControls(const QStringList& nomes);
    void setSkipTag(int tag);
    QColor Color() const { return cor_; }

    // May refuse the highlight of a control by setting `change` to false.
    std::function<void(TEvFocusColor* sender, QWidget* newControl, bool& change)> OnChangeControl;

    // The control highlighted now, if any.
    static QWidget* destacado();

private:
    void focoMudou(QWidget* novo);
    void restaura();
    void reaplica();

    RegrasFoco regras_;
    QColor cor_;
    QFont fonte_;
};

// The kind of control a widget is for the focus colour; none for kinds it does not know.
std::optional<TEvFocusControl> tipoDeControle(const QWidget* w);
// A widget's tag, the dynamic property "Tag" (0 when absent).
int tagDe(const QWidget* w);

}  // namespace qarn::controls
