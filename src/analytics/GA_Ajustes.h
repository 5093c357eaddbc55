#pragma once

#include "platform/ini/IniFile.h"

#include <QString>

// Section "analytics" of the installation settings file.
namespace qarn::analytics {

// The measurement id and application name the program reports under unless the installation
// names others (keys "measurement_id" and "app_name").
inline const QString kIdMedicaoPadrao = QStringLiteral("G-QRN7SAUDE2");
inline const QString kNomeAplicativoPadrao = QStringLiteral("QarnSaude");
// Where hits go unless key "url" routes them elsewhere (an installation's own proxy).
inline const QString kUrlColetaPadrao = QStringLiteral("https://www.google-analytics.com/g/collect");

// The client record's place, the defaults of "cidade" and "estado".
struct TLocalCliente {
    QString cidade;
    QString estado;
};
// From the main data module's client record; empty while there is none.
TLocalCliente localDoCliente();

struct TAjustesAnalytics {
    QString cidade;
    QString estado;
    QString pais;
    bool primeiraVisita = false;
    QString url;
    bool ativo = true;
};

// Reads the client's settings. "cidade", "estado", "pais" and "first_open" are written with their
// defaults when missing; a missing "first_open" (or one that cannot be written) makes this start a
// first visit. "url" and "ativo" (analytics off when "N") are only read.
TAjustesAnalytics LerAjustesAnalytics(ini::IniFile& arquivo, const TLocalCliente& local);

struct TIdentificacaoAnalytics {
    QString idMedicao;
    QString nomeAplicativo;
};
TIdentificacaoAnalytics LerIdentificacaoAnalytics(const ini::IniFile& arquivo);

}  // namespace qarn::analytics
