/*
 * Creates a QCoreApplication only when none exists, giving it static argc and argv that outlive
 * it, as Qt requires.
 */
#include "AplicacaoQt.h"

#include <QCoreApplication>

namespace qarn::test {

void garantirAplicacaoQt()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char nome[] = "qarn_tests";
    static char* argv[] = {nome, nullptr};
    new QCoreApplication(argc, argv);
}

}  // namespace qarn::test
