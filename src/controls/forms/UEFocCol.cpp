/*
 * TEvFocusColor listens to QApplication::focusChanged and, for each new focus widget, first
 * restores the previously highlighted one, then, when deveDestacar and OnChangeControl allow it,
 * saves the widget's palette, font and their WA_Set flags in one Destaque shared by all instances
 * and applies its own colour and font. Every setter runs that same path again against the current
 * focus widget, so a rule change takes effect at once. restaura compares the saved meta-object
 * with the widget's present one to leave alone widgets already being destroyed.
 */
#include "controls/forms/UEFocCol.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeView>

namespace qarn::controls {

namespace {

// Shared by every instance: the highlighted control and what it looked like before.
struct Destaque {
    // Cleared by QPointer once the widget's QObject part is destroyed.
    QPointer<QWidget> controle;
    // The class it was highlighted as. A widget loses its focus from inside QWidget's destructor,
    // when its own class is already gone and it answers as a bare QWidget; the pointer above is only
    // cleared later, in QObject's.
    const QMetaObject* classe = nullptr;
    QPalette paleta;
    QFont fonte;
    // setPalette and setFont raise WA_SetPalette and WA_SetFont; putting back their old values
    // lets a widget that inherited its look inherit again.
    bool tinhaPaleta = false;
    bool tinhaFonte = false;
};

Destaque& destaque()
{
    static Destaque d;
    return d;
}

bool sendoDestruido(const QWidget* w, const QMetaObject* classe)
{
    // The meta-object no longer matches the class saved when highlighting.
    return w->metaObject() != classe;
}

}  // namespace

std::optional<TEvFocusControl> tipoDeControle(const QWidget* w)
{
    // A text edit accepting rich text counts as fcRichEdit, otherwise as fcMemo.
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return t->acceptRichText() ? TEvFocusControl::fcRichEdit : TEvFocusControl::fcMemo;
    if (qobject_cast<const QPlainTextEdit*>(w))
        return TEvFocusControl::fcMemo;
    if (qobject_cast<const QLineEdit*>(w))
        return TEvFocusControl::fcEdit;
    if (qobject_cast<const QComboBox*>(w))
        return TEvFocusControl::fcComboBox;
    if (qobject_cast<const QListView*>(w))
        return TEvFocusControl::fcListBox;
    // A flat tree with columns is what a list in report view looks like.
    if (const auto* t = qobject_cast<const QTreeView*>(w))
        return t->rootIsDecorated() ? TEvFocusControl::fcTreeView : TEvFocusControl::fcListView;
    return std::nullopt;
}

int tagDe(const QWidget* w)
{
    // A missing property gives an invalid QVariant, read as 0.
    return w->property("Tag").toInt();
}

TEvFocusColor::TEvFocusColor(QWidget* owner)
    : QObject(owner), cor_(QToolTip::palette().color(QPalette::ToolTipBase)), fonte_(owner ? owner->font() : QFont())
{
    // Each instance connects on its own, yet they share one Destaque.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { focoMudou(novo); });
}

TEvFocusColor::~TEvFocusColor()
{
    // Forgets the highlighted control without restoring it.
    destaque().controle = nullptr;
}

QWidget* TEvFocusColor::destacado()
{
    return destaque().controle;
}

void TEvFocusColor::setChangeColor(bool v)
{
    regras_.ChangeColor = v;
    reaplica();
}

void TEvFocusColor::setChangeFont(bool v)
{
    regras_.ChangeFont = v;
    reaplica();
}

void TEvFocusColor::setColor(const QColor& cor)
{
    cor_ = cor;
    reaplica();
}

void TEvFocusColor::setFont(const QFont& fonte)
{
    fonte_ = fonte;
    reaplica();
}

void TEvFocusColor::setControls(TEvFocusControls controles)
{
    regras_.Controls = controles;
    reaplica();
}

void TEvFocusColor::setSpecialControls(const QStringList& nomes)
{
    regras_.SpecialControls = nomes;
    reaplica();
}

void TEvFocusColor::setSkipTag(int tag)
{
    regras_.SkipTag = tag;
    reaplica();
}

void TEvFocusColor::reaplica()
{
    focoMudou(QApplication::focusWidget());
}

void TEvFocusColor::restaura()
{
    Destaque& d = destaque();
    QWidget* w = d.controle;
    // Forgotten first, so it is dropped even when it cannot be restored.
    d.controle = nullptr;
    if (!w || sendoDestruido(w, d.classe))
        return;
    w->setPalette(d.paleta);
    w->setFont(d.fonte);
    w->setAttribute(Qt::WA_SetPalette, d.tinhaPaleta);
    w->setAttribute(Qt::WA_SetFont, d.tinhaFonte);
    w->update();
}

void TEvFocusColor::focoMudou(QWidget* novo)
{
    restaura();
    if (!novo)
        return;
    const ControleFocado controle{tipoDeControle(novo), QString::fromLatin1(novo->metaObject()->className()),
                                  tagDe(novo), false};
    if (!deveDestacar(controle, regras_))
        return;
    // Starts true; only the handler can veto.
    bool muda = true;
    if (OnChangeControl)
        OnChangeControl(this, novo, muda);
    if (!muda)
        return;
    Destaque& d = destaque();
    d.controle = novo;
    d.classe = novo->metaObject();
    d.paleta = novo->palette();
    d.fonte = novo->font();
    d.tinhaPaleta = novo->testAttribute(Qt::WA_SetPalette);
    d.tinhaFonte = novo->testAttribute(Qt::WA_SetFont);
    if (regras_.ChangeColor) {
        QPalette p = novo->palette();
        // Base paints the edit areas, Button the face of controls such as combo boxes.
        p.setColor(QPalette::Base, cor_);
        p.setColor(QPalette::Button, cor_);
        novo->setPalette(p);
    }
    if (regras_.ChangeFont)
        novo->setFont(fonte_);
    novo->update();
}

}  // namespace qarn::controls
