/*
 * Supplies the fixed catalogue of a demo municipality: its entities and their officials, users,
 * resource sources and links, subfunctions, expense categories, revenue codes, planned revenue
 * flows, budget appropriations, carried-over payables, creditor names and a small emblem image.
 * Most accessors return a span over a function-local static array, built once on first call and
 * valid until program end; receitas, credoresPara and brasao build new values on each call. The
 * tables refer to one another by code strings: revenue flows use eight-digit codes that receitas()
 * generates, Recurso triples pair a fontes() code with a vinculos() pair, and appropriations use
 * subfuncoes() and categorias() codes. Small helpers read a category code by fixed character
 * positions to pick a monthly weight profile, a monthly flag or a creditor list. The emblem is
 * drawn pixel by pixel into an RGB buffer and handed to codificarPngRgb.
 */
#include "data/demo/DemoCatalogo.h"

#include "data/demo/Png.h"

#include <cstdlib>

namespace qarn::data::demo {

// Returns a reference to one function-local static, so every caller sees the same object and no
// copy is made per call.
const Municipio& municipio()
{
    static const Municipio m{"SANTA IRENE DO ARAGUAÍ",        "GO",        "GOIÁS", "5299995",
                             "PRAÇA DA MATRIZ, 100 - CENTRO", "76590-000", 40312};
    return m;
}

// The span points into a static array, so it never dangles, and its order is fixed: entity codes
// 1, 2 and 3 in that order.
std::span<const Entidade> entidades()
{
    // These four officials are declared once and copied into several entities below. Editing one
    // of them changes every entity that uses it, while the inline literals belong to their entity
    // alone.
    static const Responsavel prefeito{"JOSÉ ANTÔNIO DE ARAÚJO", "PREFEITO MUNICIPAL", "418203976"};
    static const Responsavel contadora{"MARIA DA CONCEIÇÃO LEMOS", "CONTADORA - CRC-GO 012345/O", "270514839"};
    static const Responsavel tesoureiro{"JOÃO BATISTA GUIMARÃES", "TESOUREIRO MUNICIPAL", "603918247"};
    static const Responsavel financas{"ANA LÚCIA MENDONÇA", "SECRETÁRIA MUNICIPAL DE FINANÇAS", "154870362"};
    // Each entry starts with the integer code that the revenue flows, appropriations, payables and
    // users refer to (1, 2 or 3), then a name, a two-letter abbreviation, a twelve-digit string
    // and five Responsavel values.
    static const Entidade lista[] = {
        {1,
         "PREFEITURA MUNICIPAL DE SANTA IRENE DO ARAGUAÍ",
         "PM",
         "018374920001",
         prefeito,
         contadora,
         tesoureiro,
         {"LUÍS FERNANDO CAMARGO", "SECRETÁRIO MUNICIPAL DE ADMINISTRAÇÃO", "731562048"},
         financas},
        {2,
         "CÂMARA MUNICIPAL DE SANTA IRENE DO ARAGUAÍ",
         "CM",
         "027519630001",
         {"SEBASTIÃO FERREIRA DA SILVA", "PRESIDENTE DA CÂMARA MUNICIPAL", "392047615"},
         contadora,
         {"RAIMUNDA GONÇALVES PEIXOTO", "TESOUREIRA DA CÂMARA MUNICIPAL", "846231590"},
         {"SEBASTIÃO FERREIRA DA SILVA", "PRESIDENTE DA CÂMARA MUNICIPAL", "392047615"},
         financas},
        {3,
         "FUNDO MUNICIPAL DE SAÚDE DE SANTA IRENE DO ARAGUAÍ",
         "FS",
         "112840570001",
         prefeito,
         contadora,
         tesoureiro,
         {"HELENA BEATRIZ SOUSA ASSUNÇÃO", "SECRETÁRIA MUNICIPAL DE SAÚDE - GESTORA DO FMS", "529134807"},
         financas},
    };
    return lista;
}

// Users are returned in a fixed order from a static array.
std::span<const Usuario> usuarios()
{
    // In two entries the final number is 3 or 2, the code of an entity in whose list above the
    // same name and number appear as an official. The other two entries carry 0, which is not an
    // entity code.
    static const Usuario lista[] = {
        {"ADMIN", "ADMINISTRADOR DO SISTEMA", "305817264", 0},
        {"MCLEMOS", "MARIA DA CONCEIÇÃO LEMOS", "270514839", 0},
        {"HBASSUNCAO", "HELENA BEATRIZ SOUSA ASSUNÇÃO", "529134807", 3},
        {"RGPEIXOTO", "RAIMUNDA GONÇALVES PEIXOTO", "846231590", 2},
    };
    return lista;
}

// The two-digit codes here are the values used as the first field of every Recurso in this file.
std::span<const Codigo> fontes()
{
    static const Codigo lista[] = {
        {"01", "Tesouro - Recursos Ordinários"},
        {"02", "Transferências e Convênios Federais Vinculados"},
        {"03", "Recursos Próprios de Fundos Especiais"},
        {"04", "Recursos Próprios da Administração Indireta"},
        {"05", "Transferências e Convênios Estaduais Vinculados"},
        {"06", "Operações de Crédito"},
        {"07", "Alienação de Bens e Direitos"},
    };
    return lista;
}

std::span<const Vinculo> vinculos()
{
    // A link is identified by the pair of its first two strings, not by the first alone: the four
    // 320 entries differ only in the second. Every Recurso below uses one of these pairs as its
    // last two fields, except semVinculo.
    static const Vinculo lista[] = {
        {"110", "000", "Recursos Ordinários Não Vinculados"},
        {"210", "000", "Educação - Impostos e Transferências de Impostos (MDE)"},
        {"220", "000", "Educação - Transferências do FUNDEB"},
        {"230", "000", "Educação - Salário-Educação"},
        {"310", "000", "Saúde - Impostos e Transferências de Impostos (ASPS)"},
        {"311", "000", "Saúde - Recursos Próprios Não Computados no Mínimo"},
        {"320", "001", "Saúde - Transferências Fundo a Fundo da União - Atenção Primária"},
        {"320", "002", "Saúde - Transferências Fundo a Fundo da União - Atenção Especializada"},
        {"320", "003", "Saúde - Transferências Fundo a Fundo da União - Vigilância em Saúde"},
        {"320", "004", "Saúde - Transferências Fundo a Fundo da União - Assistência Farmacêutica"},
        {"330", "000", "Saúde - Transferências Fundo a Fundo do Estado"},
        {"340", "000", "Saúde - Convênios e Transferências Voluntárias"},
        {"351", "000", "Saúde - Operações de Crédito"},
        {"361", "000", "Saúde - Rendimentos de Aplicações Financeiras"},
        {"370", "000", "Saúde - Serviços Prestados pelo SUS Municipal"},
        {"500", "000", "Assistência Social - Transferências Fundo a Fundo"},
    };
    return lista;
}

// Each three-digit code here is used as the subfunction field of the appropriations in dotacoes().
std::span<const Codigo> subfuncoes()
{
    static const Codigo lista[] = {
        {"031", "Ação Legislativa"},
        {"122", "Administração Geral"},
        {"123", "Administração Financeira"},
        {"128", "Formação de Recursos Humanos"},
        {"244", "Assistência Comunitária"},
        {"272", "Previdência do Regime Estatutário"},
        {"301", "Atenção Básica"},
        {"302", "Assistência Hospitalar e Ambulatorial"},
        {"303", "Suporte Profilático e Terapêutico"},
        {"304", "Vigilância Sanitária"},
        {"305", "Vigilância Epidemiológica"},
        {"306", "Alimentação e Nutrição"},
        {"331", "Proteção e Benefícios ao Trabalhador"},
        {"361", "Ensino Fundamental"},
        {"365", "Educação Infantil"},
        {"451", "Infraestrutura Urbana"},
        {"452", "Serviços Urbanos"},
        {"782", "Transporte Rodoviário"},
        {"846", "Outros Encargos Especiais"},
    };
    return lista;
}

// Codes follow the dotted pattern d.d.dd.dd.dd, and the helpers below rely on that layout:
// characters 4–5 are read as the modality and 7–8 as the element.
std::span<const Codigo> categorias()
{
    static const Codigo lista[] = {
        {"3.1.90.01.01", "Aposentadorias do RPPS - Pessoal Civil"},
        {"3.1.90.03.01", "Pensões do RPPS - Pessoal Civil"},
        {"3.1.90.11.00", "Vencimentos e Vantagens Fixas - Pessoal Civil"},
        {"3.1.90.13.00", "Obrigações Patronais"},
        {"3.1.90.16.00", "Outras Despesas Variáveis - Pessoal Civil"},
        {"3.1.91.13.00", "Obrigações Patronais - Intraorçamentárias"},
        {"3.3.50.43.00", "Subvenções Sociais"},
        {"3.3.71.70.00", "Rateio pela Participação em Consórcio Público"},
        {"3.3.73.70.00", "Rateio de Consórcio Público - Recursos Vinculados"},
        {"3.3.74.70.00", "Rateio de Consórcio Público - Recursos da Saúde"},
        {"3.3.90.30.00", "Material de Consumo"},
        {"3.3.90.30.09", "Material Farmacológico"},
        {"3.3.90.32.00", "Material, Bem ou Serviço para Distribuição Gratuita"},
        {"3.3.90.36.00", "Outros Serviços de Terceiros - Pessoa Física"},
        {"3.3.90.39.00", "Outros Serviços de Terceiros - Pessoa Jurídica"},
        {"3.3.90.47.00", "Obrigações Tributárias e Contributivas"},
        {"3.3.90.47.12", "Contribuição para o PIS/PASEP"},
        {"3.3.90.93.00", "Indenizações e Restituições"},
        {"3.3.91.39.00", "Outros Serviços de Terceiros - Intraorçamentários"},
        {"4.4.90.51.00", "Obras e Instalações"},
        {"4.4.90.52.00", "Equipamentos e Material Permanente"},
    };
    return lista;
}

namespace {

// Tax revenues are named after their root (the first seven digits) and the last digit.
struct RadicalImposto {
    // Seven-digit root. Appending one digit from ultimosDigitos gives an eight-digit revenue code.
    const char* radical;
    const char* nome;
    // Each character is one suffix digit to generate. Every string here uses only the digits 1 to
    // 8, which nomeDoUltimoDigito requires.
    const char* ultimosDigitos;
};

// receitas() expands these roots: six roots with eight digits give 48 codes, the root with
// "245678" gives 6, and the one with "1" gives 1, so 55 codes in all.
const RadicalImposto radicaisImpostos[] = {
    {"1113031", "Imposto sobre a Renda - Retido na Fonte - Trabalho", "12345678"},
    {"1113034", "Imposto sobre a Renda - Retido na Fonte - Outros Rendimentos", "12345678"},
    {"1112500", "Imposto sobre a Propriedade Predial e Territorial Urbana", "12345678"},
    {"1112530", "Imposto sobre a Transmissão Inter Vivos de Bens Imóveis", "12345678"},
    {"1114511", "Imposto sobre Serviços de Qualquer Natureza", "12345678"},
    {"1112011", "Imposto Territorial Rural - Municípios Conveniados", "12345678"},
    {"1112012", "Imposto Territorial Rural - Municípios Conveniados - Parcelamentos", "245678"},
    {"1122011", "Taxa de Limpeza Pública", "1"},
};

// Maps a suffix digit to the label appended to the root's name. The caller must pass a digit from
// 1 to 8, because digitValue() indexes the array directly.
const char* nomeDoUltimoDigito(QChar digito)
{
    // Position matters: index n names suffix digit n, so slot 0 is only a placeholder that keeps
    // "Principal" at index 1.
    static const char* const nomes[] = {"",
                                        "Principal",
                                        "Multas e Juros de Mora",
                                        "Dívida Ativa",
                                        "Multas e Juros de Mora da Dívida Ativa",
                                        "Multas",
                                        "Juros de Mora",
                                        "Multas da Dívida Ativa",
                                        "Juros de Mora da Dívida Ativa"};
    return nomes[digito.digitValue()];
}

// Revenues whose full eight-digit code and name are given directly, without the root-plus-digit
// expansion. There are 34 entries, appended after the generated tax codes.
const Codigo outrasReceitas[] = {
    {"12405001", "Contribuição para o Custeio do Serviço de Iluminação Pública"},
    {"13210011", "Remuneração de Depósitos Bancários - Principal"},
    {"16300111", "Serviços de Atendimento à Saúde - Principal"},
    {"17115111", "Cota-Parte do Fundo de Participação dos Municípios - Cota Mensal"},
    {"17115201", "Cota-Parte do Imposto sobre a Propriedade Territorial Rural"},
    {"17135001", "Transferências do SUS - Atenção Primária"},
    {"17135004", "Transferências do SUS - Atenção Especializada"},
    {"17135005", "Transferências do SUS - Vigilância em Saúde"},
    {"17135006", "Transferências do SUS - Assistência Farmacêutica"},
    {"17135101", "Transferências do SUS - Estruturação da Rede de Serviços Públicos de Saúde"},
    {"17155001", "Transferência do Salário-Educação"},
    {"17175001", "Convênios da União para o Sistema Único de Saúde"},
    {"17195101", "Transferência Financeira do ICMS - Desoneração - LC nº 87/1996"},
    {"17215001", "Cota-Parte do ICMS"},
    {"17215101", "Cota-Parte do IPVA"},
    {"17215201", "Cota-Parte do IPI - Municípios"},
    {"17235001", "Transferências do Estado para o SUS - Fundo a Fundo"},
    {"17245001", "Convênios do Estado para o Sistema Único de Saúde"},
    {"17315001", "Transferências de Municípios para o SUS - Consórcios de Saúde"},
    {"17320101", "Transferências de Consórcios Públicos para Ações de Saúde"},
    {"17415001", "Transferências de Instituições Privadas para Programas de Saúde"},
    {"17515001", "Transferências do FUNDEB - Principal"},
    {"19909911", "Outras Receitas - Principal"},
    {"21125101", "Operações de Crédito Internas para Programas de Saúde"},
    {"21225101", "Operações de Crédito Externas para Programas de Saúde"},
    {"24115031", "Transferências de Capital da União para a Estruturação da Rede de Saúde"},
    {"24115101", "Transferências de Capital do SUS - Bloco de Estruturação"},
    {"24145001", "Convênios de Capital da União para o Sistema Único de Saúde"},
    {"24215001", "Transferências de Capital do Estado para o SUS"},
    {"24225001", "Convênios de Capital do Estado para o Sistema Único de Saúde"},
    {"24325001", "Transferências de Capital de Municípios para o SUS"},
    {"24415001", "Transferências de Capital de Instituições Privadas para a Saúde"},
    {"24615001", "Transferências de Capital do Exterior para a Saúde"},
    {"24915001", "Outras Transferências de Capital para a Saúde"},
};

}  // namespace

// Builds a new list on every call: first the 55 generated tax codes in root order, then the 34
// fixed ones, 89 entries in all. For example, root 1112500 with digit 1 yields code "11125001",
// named after the root followed by " - Principal".
QList<Receita> receitas()
{
    QList<Receita> lista;
    // Roots and names are converted with different codecs: the codes are ASCII digits, read as
    // Latin-1, while names contain accented letters and are decoded as UTF-8.
    for (const RadicalImposto& r : radicaisImpostos) {
        // The loop walks the C string up to its terminator, so the suffix count per root comes
        // from the string's length. For example, "245678" adds six codes ending in 2, 4, 5, 6, 7
        // and 8.
        for (const char* d = r.ultimosDigitos; *d; ++d)
            lista.append({QString::fromLatin1(r.radical) + QLatin1Char(*d),
                          QString::fromUtf8(r.nome) + QStringLiteral(" - ") +
                              QString::fromUtf8(nomeDoUltimoDigito(QLatin1Char(*d)))});
    }
    // Fixed codes are appended after the generated ones, so a lookup by position sees all tax
    // codes first.
    for (const Codigo& c : outrasReceitas)
        lista.append({QString::fromLatin1(c.codigo), QString::fromUtf8(c.nome)});
    return lista;
}

// Splits the first eight characters 4-2-2 and adds a ".00" group. For example, "11125001" gives
// "1112.50.01.00". The input must have at least eight characters; a shorter string yields shorter
// groups.
QString codigoReceitaFormatado(const QString& oitoDigitos)
{
    return oitoDigitos.left(4) + u'.' + oitoDigitos.mid(4, 2) + u'.' + oitoDigitos.mid(6, 2) + QStringLiteral(".00");
}

// Appends two zeros to the eight-digit code, so "11125001" becomes the ten-digit "1112500100",
// matching the trailing ".00" of the formatted form.
QString codigoReceitaNumerico(const QString& oitoDigitos)
{
    return oitoDigitos + QStringLiteral("00");
}

// Returns twelve relative weights for a profile as a reference to a static array. The arrays do
// not share a total (uniforme sums to 1200, folha to 1300, iptu to 1210), so they give proportions
// only when divided by their own sum.
const std::array<int, 12>& pesosMensais(Perfil perfil)
{
    static const std::array<int, 12> uniforme{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    // Same as uniforme except the last position, which is doubled to 200.
    static const std::array<int, 12> folha{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 200};
    // The weight is concentrated in the second and third positions (350 and 300), with the rest
    // between 40 and 120.
    static const std::array<int, 12> iptu{60, 350, 300, 120, 60, 50, 50, 40, 40, 40, 40, 60};
    static const std::array<int, 12> ipva{330, 250, 200, 60, 50, 50, 50, 50, 50, 50, 50, 60};
    static const std::array<int, 12> fpm{110, 120, 90, 100, 105, 95, 140, 90, 85, 100, 100, 150};
    static const std::array<int, 12> itr{20, 20, 60, 20, 20, 60, 20, 20, 120, 250, 250, 120};
    static const std::array<int, 12> despesa{60, 80, 95, 100, 100, 100, 100, 105, 105, 110, 115, 130};
    static const std::array<int, 12> obras{20, 30, 60, 80, 100, 120, 130, 130, 130, 120, 120, 150};
    // Every enumerator except Uniforme returns inside the switch. Uniforme breaks out to the
    // shared return below, and so does any value outside the listed cases.
    switch (perfil) {
    case Perfil::Folha:
        return folha;
    case Perfil::Iptu:
        return iptu;
    case Perfil::Ipva:
        return ipva;
    case Perfil::Fpm:
        return fpm;
    case Perfil::Itr:
        return itr;
    case Perfil::Despesa:
        return despesa;
    case Perfil::Obras:
        return obras;
    case Perfil::Uniforme:
        break;
    }
    return uniforme;
}

namespace {

// Recurso triples: a fontes() code followed by a vinculos() pair. These two are shared by the
// revenue flows, appropriations and payables below.
constexpr Recurso livre{"01", "110", "000"};
constexpr Recurso saudeProprio{"01", "310", "000"};

}  // namespace

// Planned revenue per code and entity. Every code here is one of the eight-digit codes that
// receitas() produces: "11220111", for example, is root 1122011 plus digit 1. The second field is
// an entity code from entidades().
std::span<const FluxoReceita> fluxosReceita()
{
    using P = Perfil;
    // Code plus entity does not identify a row by itself: "13210011" appears for entity 1 with
    // livre and for entity 3 with {"02", "361", "000"}, so a lookup must also compare the Recurso.
    static const FluxoReceita lista[] = {
        // Taxes of the municipality
        {"11125001", 1, livre, 5600000, 0.90, 1.04, 30, 6, P::Iptu, false, true, true},
        {"11125301", 1, livre, 2400000, 0.88, 1.10, 8, 4, P::Uniforme, false, true, true},
        {"11145111", 1, livre, 8800000, 0.94, 1.06, 25, 12, P::Uniforme, false, true, true},
        {"11130311", 1, livre, 4300000, 0.95, 1.05, 3, 12, P::Folha, false, false, true},
        {"11130341", 1, livre, 550000, 0.85, 1.05, 2, 4, P::Uniforme, false, false, true},
        {"11120111", 1, livre, 280000, 0.85, 1.00, 2, 2, P::Itr, false, false, true},
        // Tax debt collected
        {"11125003", 1, livre, 1600000, 0.60, 0.90, 10, 4, P::Uniforme, false, true, true},
        {"11145113", 1, livre, 720000, 0.60, 0.90, 5, 3, P::Uniforme, false, false, true},
        {"11125303", 1, livre, 50000, 0.50, 0.90, 1, 2, P::Uniforme, false, false, true},
        {"11120113", 1, livre, 20000, 0.50, 0.90, 1, 2, P::Uniforme, false, false, true},
        // Interest and fines
        {"11125002", 1, livre, 260000, 0.80, 1.10, 6, 3, P::Iptu, false, false, true},
        {"11125004", 1, livre, 340000, 0.60, 0.95, 6, 3, P::Uniforme, false, false, true},
        {"11145112", 1, livre, 120000, 0.80, 1.10, 3, 2, P::Uniforme, false, false, true},
        {"11145114", 1, livre, 150000, 0.60, 0.95, 3, 2, P::Uniforme, false, false, true},
        {"11125302", 1, livre, 20000, 0.70, 1.10, 1, 2, P::Uniforme, false, false, true},
        {"11120112", 1, livre, 6000, 0.70, 1.10, 1, 2, P::Itr, false, false, true},
        {"11120124", 1, livre, 3000, 0.70, 1.10, 1, 2, P::Uniforme, false, false, true},
        // Federal and state transfers of taxes
        {"17115111", 1, livre, 48000000, 0.96, 1.04, 4, 36, P::Fpm, true, false, false},
        {"17115201", 1, livre, 460000, 0.90, 1.10, 1, 12, P::Itr, true, false, false},
        {"17195101", 1, livre, 150000, 0.95, 1.00, 1, 12, P::Uniforme, true, false, false},
        {"17215001", 1, livre, 40000000, 0.96, 1.04, 5, 48, P::Uniforme, true, false, false},
        {"17215101", 1, livre, 6300000, 0.95, 1.06, 3, 24, P::Ipva, true, false, false},
        {"17215201", 1, livre, 560000, 0.92, 1.04, 1, 12, P::Uniforme, true, false, false},
        // Other revenues of the municipality
        {"17515001", 1, {"02", "220", "000"}, 30000000, 0.97, 1.04, 5, 48, P::Uniforme, false, false, false},
        {"17155001", 1, {"02", "230", "000"}, 2200000, 0.95, 1.05, 1, 12, P::Uniforme, false, false, false},
        {"11220111", 1, livre, 900000, 0.85, 1.02, 6, 4, P::Iptu, false, true, false},
        {"12405001", 1, {"04", "110", "000"}, 1800000, 0.95, 1.03, 4, 12, P::Uniforme, false, false, false},
        {"13210011", 1, livre, 900000, 0.90, 1.20, 1, 12, P::Uniforme, false, false, false},
        {"19909911", 1, livre, 400000, 0.70, 1.30, 3, 3, P::Uniforme, false, false, false},
        // Revenues of the health fund
        {"17135001", 3, {"02", "320", "001"}, 5900000, 0.97, 1.03, 2, 12, P::Uniforme, false, true, false},
        {"17135004", 3, {"02", "320", "002"}, 4300000, 0.95, 1.05, 2, 12, P::Uniforme, false, false, false},
        {"17135005", 3, {"02", "320", "003"}, 650000, 0.95, 1.05, 1, 12, P::Uniforme, false, false, false},
        {"17135006", 3, {"02", "320", "004"}, 380000, 0.95, 1.05, 1, 12, P::Uniforme, false, false, false},
        {"17135101", 3, {"02", "320", "001"}, 600000, 0.50, 1.00, 1, 2, P::Obras, false, false, false},
        {"17175001", 3, {"02", "340", "000"}, 900000, 0.60, 1.00, 1, 2, P::Obras, false, false, false},
        {"17235001", 3, {"05", "330", "000"}, 2100000, 0.90, 1.05, 1, 12, P::Uniforme, false, true, false},
        {"17245001", 3, {"05", "340", "000"}, 400000, 0.50, 1.00, 1, 2, P::Obras, false, false, false},
        {"24145001", 3, {"02", "340", "000"}, 1200000, 0.50, 1.00, 1, 2, P::Obras, false, false, false},
        {"24225001", 3, {"05", "340", "000"}, 500000, 0.50, 1.00, 1, 2, P::Obras, false, false, false},
        {"21125101", 3, {"06", "351", "000"}, 800000, 0.80, 1.00, 1, 2, P::Obras, false, false, false},
        {"16300111", 3, {"04", "370", "000"}, 120000, 0.80, 1.20, 4, 4, P::Uniforme, false, false, false},
        {"17315001", 3, {"05", "330", "000"}, 80000, 0.90, 1.00, 1, 2, P::Uniforme, false, false, false},
        {"13210011", 3, {"02", "361", "000"}, 180000, 0.90, 1.20, 1, 12, P::Uniforme, false, false, false},
        {"24115031", 3, {"02", "340", "000"}, 300000, 0.0, 0.0, 0, 0, P::Obras, false, false, false},
    };
    return lista;
}

// Budget appropriations. Each row holds the entity, a two-digit function, a subfunction from
// subfuncoes(), a four-digit program, a category from categorias(), a Recurso, an amount and an
// optional second category.
std::span<const Dotacao> dotacoes()
{
    static const Recurso sus1{"02", "320", "001"};
    static const Recurso sus2{"02", "320", "002"};
    static const Recurso sus3{"02", "320", "003"};
    static const Recurso sus4{"02", "320", "004"};
    static const Recurso estado{"05", "330", "000"};
    static const Recurso convenioUniao{"02", "340", "000"};
    static const Recurso convenioEstado{"05", "340", "000"};
    // Only the source code is set. The two link fields are empty, so this Recurso matches no
    // vinculos() pair.
    static const Recurso semVinculo{"01", "", ""};
    // Rows are not unique by entity, function, subfunction, program and category alone. Entity 3's
    // 302/0011 with 3.3.90.39.00 appears four times, with saudeProprio, {"03", "310", "000"}, sus2
    // and estado, so the Recurso is part of the key. The last field is nullptr in most rows; where
    // it is set, it holds another categorias() code.
    static const Dotacao lista[] = {
        // Health paid with the municipality's own resources
        {3, "10", "301", "0010", "3.1.90.11.00", saudeProprio, 7200000, nullptr},
        {3, "10", "301", "0010", "3.1.90.13.00", saudeProprio, 1500000, nullptr},
        {3, "10", "301", "0010", "3.3.90.30.00", saudeProprio, 900000, nullptr},
        {3, "10", "301", "0010", "4.4.90.52.00", saudeProprio, 400000, nullptr},
        {3, "10", "302", "0011", "3.1.90.11.00", saudeProprio, 4800000, nullptr},
        {3, "10", "302", "0011", "3.3.90.39.00", saudeProprio, 3400000, nullptr},
        {3, "10", "302", "0011", "3.3.71.70.00", saudeProprio, 1300000, nullptr},
        {3, "10", "302", "0011", "3.3.90.47.00", saudeProprio, 180000, "3.3.90.47.12"},
        {3, "10", "302", "0011", "3.3.91.39.00", saudeProprio, 120000, nullptr},
        {3, "10", "303", "0012", "3.3.90.32.00", saudeProprio, 1200000, nullptr},
        {3, "10", "304", "0013", "3.3.90.30.00", saudeProprio, 260000, nullptr},
        {3, "10", "305", "0013", "3.3.90.36.00", saudeProprio, 210000, nullptr},
        {3, "10", "306", "0014", "3.3.90.30.00", saudeProprio, 160000, nullptr},
        {3, "10", "122", "0001", "3.1.90.11.00", saudeProprio, 1900000, nullptr},
        {3, "10", "122", "0001", "3.1.90.01.01", saudeProprio, 950000, nullptr},
        {3, "10", "122", "0001", "3.1.90.03.01", saudeProprio, 420000, nullptr},
        {3, "10", "122", "0001", "3.1.91.13.00", saudeProprio, 650000, nullptr},
        {3, "10", "128", "0015", "3.3.90.39.00", saudeProprio, 130000, nullptr},
        {3, "10", "365", "0016", "3.3.90.30.00", saudeProprio, 90000, nullptr},
        {3, "10", "302", "0011", "3.3.73.70.00", saudeProprio, 320000, nullptr},
        {3, "10", "301", "0010", "3.3.74.70.00", saudeProprio, 220000, nullptr},
        {3, "10", "302", "0011", "3.3.90.39.00", {"03", "310", "000"}, 550000, nullptr},
        {3, "10", "301", "0010", "3.1.90.11.00", {"01", "311", "000"}, 320000, nullptr},
        {3, "10", "272", "0017", "3.1.90.01.01", saudeProprio, 250000, nullptr},
        {3, "10", "302", "0011", "3.3.90.93.00", semVinculo, 30000, nullptr},
        // Health paid with transfers, agreements and loans
        {3, "10", "301", "0010", "3.1.90.11.00", sus1, 3600000, nullptr},
        {3, "10", "301", "0010", "3.3.90.30.00", sus1, 650000, nullptr},
        {3, "10", "302", "0011", "3.3.90.39.00", sus2, 3900000, nullptr},
        {3, "10", "302", "0011", "3.3.50.43.00", sus2, 1500000, nullptr},
        {3, "10", "303", "0012", "3.3.90.30.00", sus4, 500000, "3.3.90.30.09"},
        {3, "10", "304", "0013", "3.3.90.36.00", sus3, 150000, nullptr},
        {3, "10", "305", "0013", "3.3.90.39.00", sus3, 450000, nullptr},
        {3, "10", "302", "0011", "3.3.90.39.00", estado, 2000000, nullptr},
        {3, "10", "301", "0010", "4.4.90.51.00", convenioUniao, 1300000, nullptr},
        {3, "10", "302", "0011", "4.4.90.52.00", convenioEstado, 600000, nullptr},
        {3, "10", "301", "0010", "3.3.90.30.00", {"02", "361", "000"}, 120000, nullptr},
        {3, "10", "302", "0011", "4.4.90.52.00", {"06", "351", "000"}, 800000, nullptr},
        // The rest of the municipality
        {1, "12", "361", "0020", "3.1.90.11.00", {"01", "210", "000"}, 18500000, nullptr},
        {1, "12", "361", "0020", "3.3.90.39.00", {"01", "210", "000"}, 5200000, nullptr},
        {1, "12", "365", "0021", "3.3.90.30.00", {"01", "210", "000"}, 3100000, nullptr},
        {1, "12", "361", "0020", "3.1.90.11.00", {"02", "220", "000"}, 24000000, nullptr},
        {1, "12", "361", "0020", "3.3.90.39.00", {"02", "230", "000"}, 2100000, nullptr},
        {1, "04", "122", "0001", "3.1.90.11.00", livre, 14500000, nullptr},
        {1, "04", "122", "0001", "3.1.90.13.00", livre, 3200000, nullptr},
        {1, "04", "122", "0001", "3.3.90.39.00", livre, 8200000, nullptr},
        {1, "04", "123", "0002", "3.3.90.39.00", livre, 1500000, nullptr},
        {1, "04", "122", "0001", "3.3.90.93.00", semVinculo, 150000, nullptr},
        {2, "01", "031", "0003", "3.1.90.11.00", livre, 4600000, nullptr},
        {2, "01", "031", "0003", "3.3.90.39.00", livre, 1900000, nullptr},
        {1, "08", "244", "0030", "3.3.90.32.00", {"02", "500", "000"}, 2600000, nullptr},
        {1, "08", "244", "0030", "3.1.90.11.00", livre, 2100000, nullptr},
        {1, "09", "272", "0040", "3.1.90.01.01", livre, 6400000, nullptr},
        {1, "15", "451", "0050", "4.4.90.51.00", livre, 12500000, nullptr},
        {1, "15", "452", "0051", "3.3.90.39.00", livre, 9100000, nullptr},
        {1, "26", "782", "0060", "3.3.90.30.00", livre, 3200000, nullptr},
        {1, "28", "846", "0090", "3.3.90.47.12", livre, 1200000, nullptr},
    };
    return lista;
}

// Returns characters 4–5 of a dotted category code, so "3.3.90.39.00" gives "90" and
// "3.3.71.70.00" gives "71".
QString modalidade(const QString& catec)
{
    return catec.mid(4, 2);
}

// Classifies by prefix alone, in this order. For example, "3.1.90.11.00" gives Folha,
// "4.4.90.51.00" gives Obras, and any other prefix, such as "3.3.90.30.00", gives Despesa.
Perfil perfilDaDespesa(const Dotacao& dotacao)
{
    const QString catec = QString::fromLatin1(dotacao.catec);
    if (catec.startsWith(QLatin1String("3.1.")))
        return Perfil::Folha;
    if (catec.startsWith(QLatin1String("4.4.")))
        return Perfil::Obras;
    return Perfil::Despesa;
}

// Payroll, contributions, transfers to consortia and subsidies are committed every month.
bool despesaMensal(const Dotacao& dotacao)
{
    // The category is read from the Latin-1 char array each time, since the category codes hold
    // only digits and dots.
    const QString catec = QString::fromLatin1(dotacao.catec);
    const QString mod = modalidade(catec);
    return catec.startsWith(QLatin1String("3.1.")) || catec.startsWith(QLatin1String("3.3.90.47")) ||
           mod == QLatin1String("50") || mod.startsWith(u'7');
}

// Payables carried over into the demo year. The second field joins function, subfunction and
// program with dots, as in "10.301.0010", instead of storing them separately as dotacoes() does.
std::span<const RestoAPagar> restosAPagar()
{
    static const RestoAPagar lista[] = {
        {3, "10.301.0010", "3.3.90.30.00", saudeProprio, 180000},
        {3, "10.302.0011", "3.3.90.39.00", {"02", "320", "002"}, 420000},
        {3, "10.302.0011", "3.3.71.70.00", saudeProprio, 95000},
        {3, "10.305.0013", "3.3.90.39.00", {"02", "320", "003"}, 60000},
        {3, "10.122.0001", "3.3.90.39.00", saudeProprio, 70000},
        {1, "12.361.0020", "3.3.90.39.00", {"01", "210", "000"}, 350000},
        {1, "04.122.0001", "3.3.90.30.00", livre, 120000},
        {1, "15.451.0050", "4.4.90.51.00", livre, 900000},
    };
    return lista;
}

// Picks a creditor name list for a category code. The tests run in a fixed order and the first
// match wins, so a code that fits several rules takes the earlier list. Every path returns a
// non-empty list.
QList<QString> credoresPara(const QString& catec)
{
    // Helper that turns a brace list of UTF-8 literals into a new QList<QString>, keeping their
    // order.
    auto lista = [](std::initializer_list<const char*> nomes) {
        QList<QString> l;
        for (const char* n : nomes)
            l.append(QString::fromUtf8(n));
        return l;
    };
    // Characters 7–8 hold the element, so "3.1.90.13.00" gives "13" and "3.3.90.47.12" gives "47".
    const QString elemento = catec.mid(7, 2);
    const QString mod = modalidade(catec);
    // This test comes before the element test below, so "3.1.91.13.00" gets this single-name list
    // even though its element is also "13".
    if (catec.startsWith(QLatin1String("3.1.90.01")) || catec.startsWith(QLatin1String("3.1.90.03")) ||
        catec.startsWith(QLatin1String("3.1.91")))
        return lista({"INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE SANTA IRENE DO ARAGUAÍ"});
    // Placed before the general 3.1. test so that element 13 under 3.1.90 gets its own two-name
    // list instead of the payroll names.
    if (elemento == QLatin1String("13"))
        return lista({"INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS",
                      "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE SANTA IRENE DO ARAGUAÍ"});
    if (catec.startsWith(QLatin1String("3.1.")))
        return lista({"FOLHA DE PAGAMENTO - SERVIDORES EFETIVOS", "FOLHA DE PAGAMENTO - SERVIDORES COMISSIONADOS",
                      "FOLHA DE PAGAMENTO - CONTRATOS TEMPORÁRIOS"});
    // The modality is checked before the element, so "3.3.71.70.00", whose element is "70", is
    // decided here.
    if (mod.startsWith(u'7'))
        return lista({"CONSÓRCIO INTERMUNICIPAL DE SAÚDE DO VALE DO ARAGUAÍ"});
    if (mod == QLatin1String("50"))
        return lista({"ASSOCIAÇÃO BENEFICENTE HOSPITAL SANTA IRENE"});
    // Reached only by codes that are not 3.1., do not have a modality starting with 7 and do not
    // have modality 50. For example, "3.3.90.47.12" reaches this test and "3.3.90.47.00" does too.
    if (elemento == QLatin1String("47"))
        return lista({"SECRETARIA ESPECIAL DA RECEITA FEDERAL DO BRASIL"});
    // Capital codes are tested after the element 47 rule, but no 4.4. code in categorias() has
    // that element, so the order does not change their result.
    if (catec.startsWith(QLatin1String("4.4.")))
        return lista({"CONSTRUTORA SERRA AZUL LTDA", "ENGENHARIA E CONSTRUÇÕES PLANALTO CENTRAL LTDA",
                      "MÓVEIS E EQUIPAMENTOS HOSPITALARES CENTRO-OESTE LTDA"});
    if (elemento == QLatin1String("30") || elemento == QLatin1String("32"))
        return lista({"DISTRIBUIDORA DE MEDICAMENTOS ARAGUAÍ LTDA", "COMERCIAL SÃO JOSÉ DE MATERIAIS HOSPITALARES LTDA",
                      "PAPELARIA E INFORMÁTICA CONCEIÇÃO LTDA", "POSTO DE COMBUSTÍVEIS BOA VIAGEM LTDA",
                      "SUPERMERCADO IRMÃOS GUIMARÃES LTDA"});
    // Fallback for every code no earlier rule matched, such as "3.3.90.39.00" and "3.3.90.36.00".
    return lista({"LABORATÓRIO DE ANÁLISES CLÍNICAS SÃO LUCAS LTDA", "CLÍNICA DE IMAGEM DIAGNÓSTICA DO VALE LTDA",
                  "ÁGUA E ESGOTO DO ARAGUAÍ S.A.", "TRANSPORTES E LOCAÇÕES CERRADO LTDA",
                  "DISTRIBUIDORA DE ENERGIA DO CENTRO-OESTE S.A.", "JOSÉ CARLOS PEREIRA DA COSTA"});
}

namespace {

// A blue shield with a green cross on a white field.
bool dentroDoEscudo(int x, int y)
{
    // Rows 4 to 43 can be inside the shield; rows 0–3 and 44–47 never are.
    if (y < 4 || y >= 44)
        return false;
    // Full half-width of 18 down to row 29, then a linear taper in integer arithmetic. Row 37
    // gives 18*7/14 = 9 and row 43 gives 18*1/14 = 1.
    const int meiaLargura = y < 30 ? 18 : 18 * (44 - y) / 14;
    // Compares the pixel centre x+0.5 with the image centre 24, doubled to stay in integers. With
    // a half-width of 18, |2x-47| < 36 holds for x from 6 to 41, a band 36 pixels wide.
    return std::abs(2 * x + 1 - 48) < 2 * meiaLargura;
}

bool dentroDaCruz(int x, int y)
{
    // Vertical bar: columns 21–26 (six wide, centred on 24) over rows 10–35.
    const bool vertical = x >= 21 && x < 27 && y >= 10 && y < 36;
    // Horizontal bar: rows 17–22 over columns 13–34, also centred on column 24. The two bars
    // overlap in a 6×6 square.
    const bool horizontal = y >= 17 && y < 23 && x >= 13 && x < 35;
    return vertical || horizontal;
}

}  // namespace

// Builds a 48×48 image one pixel at a time and returns the bytes from codificarPngRgb. The result
// is built again on every call, not cached.
QByteArray brasao()
{
    constexpr int lado = 48;
    QByteArray rgb;
    // Three bytes per pixel, row by row from the top, so the buffer ends at 48*48*3 = 6912 bytes
    // and this reservation avoids regrowth.
    rgb.reserve(lado * lado * 3);
    for (int y = 0; y < lado; ++y) {
        for (int x = 0; x < lado; ++x) {
            // Background colour, used for every pixel outside both shapes.
            const char* cor = "\xFF\xFF\xFF";
            // The cross is tested first, so where it overlaps the shield its colour wins.
            // Reversing the order would paint the cross over with the shield colour.
            if (dentroDaCruz(x, y))
                cor = "\x2E\x8B\x57";
            else if (dentroDoEscudo(x, y))
                cor = "\x1F\x4E\x8C";
            rgb.append(cor, 3);
        }
    }
    // Width and height are both 48, matching the 6912-byte buffer built above.
    return codificarPngRgb(lado, lado, rgb);
}

}  // namespace qarn::data::demo
