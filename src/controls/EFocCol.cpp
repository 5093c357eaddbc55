/*
 * Decides whether a focused control gets the focus colour or font, from its type flag or, without
 * one, its class name.
 */
#include "controls/EFocCol.h"

namespace qarn::controls {

namespace {

bool qualifica(const ControleFocado& c, const RegrasFoco& r)
{
    if (c.tipo)
        return r.Controls.testFlag(*c.tipo);
    return r.SpecialControls.contains(c.nomeClasse, Qt::CaseInsensitive);
}

}  // namespace

bool deveDestacar(const ControleFocado& controle, const RegrasFoco& regras)
{
    if (controle.destruindo || !(regras.ChangeColor || regras.ChangeFont) || !qualifica(controle, regras))
        return false;
    // A SkipTag of 0 skips no control.
    return regras.SkipTag == 0 || controle.tag != regras.SkipTag;
}

}  // namespace qarn::controls
