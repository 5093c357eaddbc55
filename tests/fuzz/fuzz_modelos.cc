// Any bytes given to the report-template loader end in a report or in ErroModelo; a report that
// loaded is saved, and what we save must load again and save to the same text.
#include "platform/report/Modelos.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace qarn::report;

[[noreturn]] void finding(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz_modelos: %s %s\n", what, qPrintable(detail));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray saved;
    try {
        saved = modeloEmJson(*relatorioDeJson(bytes));
    } catch (const ErroModelo&) {
        return 0;
    }
    try {
        if (modeloEmJson(*relatorioDeJson(saved)) != saved)
            finding("a saved template loads to another one");
    } catch (const ErroModelo& e) {
        finding("a template we saved does not load:", e.texto());
    }
    return 0;
}
