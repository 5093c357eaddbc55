/*
 * Turns an exception that reached the event loop into a Portuguese message, a title, an icon and a
 * flag asking to reopen the main connection. traduzErro picks a path by the exception's dynamic
 * type: engine errors with a status code go to the code table, database-layer errors without a
 * code and dataset errors go to the ordered list of known texts, conversion errors get a fixed
 * notice, and the rest are matched against a few structure and connection patterns. Text pieces
 * are cut with 1-based position helpers, so every offset in the list counts from one.
 * TfrmAppException shows the result and, when the flag is set, has data::dm reconnect afterwards.
 */
#include "audit/uAppException.h"

#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "platform/dataset/DataSetError.h"
#include "platform/db/DbError.h"
#include "platform/text/CaixaDeLetras.h"

#include <QHash>
#include <QRegularExpression>

namespace qarn::audit {

// Global slot that a TfrmAppException built with this address fills on construction and clears on
// destruction.
TfrmAppException* frmAppException = nullptr;

namespace {

// Title shared by the messages about tables and fields that are missing from, or changed in, the
// database structure.
const QString kTituloEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kAtualize = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kComo =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString kCaso1 = QStringLiteral(
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR "
    "AUTOMÁTICO\" ou pela internet no site.");
// Start of the connection-failure message. The error's own text is appended right after it, with
// no separator.
const QString kFalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");

// The text positions below follow the suite's 1-based positions: a piece that starts after the end,
// or has no length, is empty, so a text of an unexpected shape only shortens the message.
qsizetype posicao(const QString& trecho, const QString& texto)
{
    // indexOf gives -1 when the piece is absent, so an absent piece yields 0 and a found one its
    // 1-based start. For "Field" in "cdsItem: Field 'X'" it gives 10.
    return texto.indexOf(trecho) + 1;
}

QString copia(const QString& texto, qsizetype inicio, qsizetype quantidade)
{
    // A start of 0 or less counts as 1, so a position computed from an absent piece still copies
    // from the first character.
    inicio = std::max<qsizetype>(inicio, 1);
    if (quantidade <= 0 || inicio > texto.size())
        return QString();
    // mid stops at the end of the text, so asking for more than remains returns just the tail.
    return texto.mid(inicio - 1, quantidade);
}

QString resto(const QString& texto, qsizetype inicio)
{
    // The full length of the text is always enough to reach its end from any start.
    return copia(texto, inicio, texto.size());
}

// From a position up to the next line feed, or to the end.
QString ateAQuebra(const QString& texto, qsizetype inicio)
{
    const QString parte = resto(texto, inicio);
    const qsizetype quebra = parte.indexOf(u'\n');
    // With no line feed, the whole rest is returned.
    return quebra < 0 ? parte : parte.left(quebra);
}

MensagemErro mensagem(const QString& texto)
{
    MensagemErro m;
    m.texto = texto;
    return m;
}

MensagemErro mensagem(const QString& texto, const QString& titulo)
{
    MensagemErro m = mensagem(texto);
    m.titulo = titulo;
    return m;
}

MensagemErro falhaDeConexao(const QString& erro)
{
    MensagemErro m = mensagem(kFalhaConexao + erro);
    // This flag makes AppException call reconectar on data::dm once the message has been shown.
    m.reconectar = true;
    return m;
}

// Engine errors: a fixed text per status code; the flag says the error's own text follows it. The
// engine often puts a general code first ("Dynamic SQL Error", "deadlock") and the telling one after
// it, so the first listed code of the whole status vector decides. An engine error of no listed code
// is shown as the engine words it.
MensagemErro porCodigo(const QVector<long>& codigos, const QString& erro)
{
    // When comErro is true, the engine's text is appended right after the fixed one, e.g.
    // "Internal ERROR. " followed by the engine's words.
    struct Texto {
        QString texto;
        bool comErro;
    };
    // Built once, on the first call, as a function-local static.
    static const QHash<long, Texto> textos{
        {335544321, {QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte"), false}},
        {335544324, {QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa"), true}},
        {335544346, {QStringLiteral("Tabelas de Sistema Corrompidas"), false}},
        {335544363, {QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador "), false}},
        {335544375,
         {QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
                         "instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase "
                         "Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se "
                         "o serviço INTERBASE SERVER está ativo"),
          false}},
        {335544402, {QStringLiteral("Internal ERROR. "), true}},
        {335544415, {QStringLiteral("Internal ERROR. "), true}},
        {335544404,
         {QStringLiteral("Foi detectada corrupção no banco de dados.\rAnote o módulo que você está operando e informe "
                         "o suporte técnico do sistema."),
          false}},
        {335544451,
         {QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
                         "atualizado por outro Usuário"),
          false}},
        {335544466,
         {QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram "
                         "excluídos"),
          false}},
        {335544472,
         {QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador"), true}},
        {335544517, {QStringLiteral("Exceção encontrata no banco de dados. "), true}},
        {335544531, {QStringLiteral("Voce não pode entrar com um Registro NULO."), false}},
        {335544665, {QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"), false}},
        {335544676, {QStringLiteral("Falta de Memória no Servidor Interbase"), false}},
        {335544706, {QStringLiteral("O Nome do Servidor não foi Encontrado "), true}},
        {335544721, {QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado "), true}},
        {335544722, {QStringLiteral("Erro na Conexão de Rede Local "), true}},
        {335544726, {QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"), false}},
        {335544741,
         {QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
                         "\rlocalidade selecionada ou tente mais tarde."),
          false}},
        {335544751,
         {QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"), false}},
        {335544753, {QStringLiteral("Usuário Já Existente no Interbase"), false}},
        {335544754, {QStringLiteral("Erro Adicionando Usuário"), false}},
        {335544755, {QStringLiteral("Erro Modificando dados do Usuário"), false}},
        {335544756, {QStringLiteral("Erro deletando Usuário do Servidor Interbase"), false}},
    };
    // Codes are tried in the order the engine reported them. Take a vector whose first code is not
    // in the table and whose second is 335544665: it gives the duplicate-key text alone, because
    // that entry's flag is false.
    for (const long codigo : codigos) {
        if (const auto t = textos.constFind(codigo); t != textos.constEnd())
            return mensagem(t->comErro ? t->texto + erro : t->texto);
    }
    // When no code is listed, including for an empty vector, the engine's text is shown as it is,
    // under the default title.
    return mensagem(erro);
}

// "cdsItem: Field 'NOME' not found": the dataset before ": Field", the field between the quotes.
struct CampoDoConjunto {
    QString campo;
    QString conjunto;
};

// What the program's own dataset and database layers raise, by the case of the suite's list it
// belongs to. The list itself names the texts of the suite's older layers.
enum class Caso {
    CampoNaoEncontrado,
    TipoDoCampoMudou,
    DataInvalida,
    ConjuntoFechado,
    ForaDeEdicao,
    ConjuntoVazio,
    NumeroInvalido,
    ConexaoFechada,
};

// conjunto is always left empty here, so the missing-field message for these texts reads "na
// tabela !!" with no dataset named.
struct TextoNosso {
    Caso caso;
    CampoDoConjunto campo;  // our texts name the field only
};

// Tries each pattern in list order and returns the case of the first one that matches. Every
// pattern is anchored at the start, so an empty text matches none and gives nothing.
std::optional<TextoNosso> textoNosso(const QString& erro)
{
    struct Padrao {
        Caso caso;
        QRegularExpression texto;  // with a group "campo" when the text names the field
    };
    // Patterns without a campo group yield an empty field from captured. Only their case is used:
    // DataInvalida, NumeroInvalido, ConjuntoFechado, ForaDeEdicao, ConjuntoVazio and
    // ConexaoFechada never read the field.
    static const Padrao padroes[] = {
        {Caso::CampoNaoEncontrado,
         QRegularExpression(QStringLiteral("^Campo (chave )?'(?<campo>[^']*)' não encontrado$"))},
        {Caso::CampoNaoEncontrado,
         QRegularExpression(QStringLiteral("^Campo (?<campo>.*) não encontrado no resultado\\.$"))},
        {Caso::CampoNaoEncontrado,
         QRegularExpression(QStringLiteral("^O pacote de dados não tem o campo (?<campo>.*)$"))},
        {Caso::TipoDoCampoMudou,
         QRegularExpression(QStringLiteral("^O campo (?<campo>.*) do pacote de dados é do tipo .*; esperado "))},
        {Caso::TipoDoCampoMudou,
         QRegularExpression(QStringLiteral("^A coluna (?<campo>.*) não tem o tipo pedido\\.$"))},
        {Caso::DataInvalida,
         QRegularExpression(QStringLiteral("^O valor '.*' não é válido para o campo .* \\(data( e hora)?\\)$"))},
        {Caso::NumeroInvalido,
         QRegularExpression(QStringLiteral("^O valor '.*' não é válido para o campo .* \\((numérico|inteiro)\\)$"))},
        {Caso::ConjuntoFechado,
         QRegularExpression(QStringLiteral("^Operação não permitida com o conjunto de dados fechado$"))},
        {Caso::ForaDeEdicao,
         QRegularExpression(QStringLiteral("^O conjunto de dados não está em modo de edição ou inclusão$"))},
        {Caso::ConjuntoVazio, QRegularExpression(QStringLiteral("^Não há registro corrente no conjunto de dados$"))},
        {Caso::ConexaoFechada,
         QRegularExpression(QStringLiteral("^A conexão com o banco de dados não está aberta\\.$"))},
    };
    for (const Padrao& p : padroes) {
        if (const QRegularExpressionMatch m = p.texto.match(erro); m.hasMatch())
            return TextoNosso{p.caso, {m.captured(u"campo"), QString()}};
    }
    return std::nullopt;
}

// Splits a suite text such as "cdsItem: Field 'NOME' not found". k is 10, and the text from
// position 16 is "'NOME' not found". Dropping its first character leaves "NOME' not found", and
// the piece before the next quote gives campo "NOME". The first k-3 = 7 characters give conjunto
// "cdsItem".
CampoDoConjunto campoDoConjunto(const QString& erro)
{
    const qsizetype k = posicao(QStringLiteral("Field"), erro);
    const QString depois = resto(erro, k + 6);
    const QString semAspa = resto(depois, 2);
    const qsizetype aspa = semAspa.indexOf(u'\'');
    // Without a closing quote, the field runs to the end of the text.
    return {aspa < 0 ? semAspa : semAspa.left(aspa), copia(erro, 1, k - 3)};
}

// Spells out the two range-checked field names this message knows. Any other name is shown
// unchanged.
QString nomeDoCampoNaFaixa(const QString& campo)
{
    if (campo == u"PercConsumo")
        return QStringLiteral("Percentual de Consumo");
    if (campo == u"PercPerda")
        return QStringLiteral("Percentual da Perda");
    return campo;
}

// "150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100".
MensagemErro foraDaFaixa(const QString& erro)
{
    const qsizetype f = posicao(QStringLiteral("is not a valid value for field"), erro);
    const qsizetype g = posicao(QStringLiteral("The allowed range is"), erro);
    const qsizetype x = posicao(QStringLiteral("to"), erro);
    const QString valor = copia(erro, 1, f - 1);
    const QString campo = copia(erro, f + 32, g - f - 35);
    const QString minimo = copia(erro, g + 20, x - g - 20);
    const QString maximo = resto(erro, x + 2);
    // Each piece is trimmed, so blanks taken in by the offsets are dropped. A percent sign follows
    // the value and the maximum.
    return mensagem(QStringLiteral("O Valor Informado de: <") + valor.trimmed() +
                    QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + nomeDoCampoNaFaixa(campo.trimmed()) +
                    QStringLiteral(">  deve estar entre  <") + minimo.trimmed() + QStringLiteral(">  e  <") +
                    maximo.trimmed() + QStringLiteral("%>"));
}

MensagemErro campoNaoEncontrado(const CampoDoConjunto& c)
{
    return mensagem(QStringLiteral("O Campo \"") + c.campo + QStringLiteral("\" não foi encontrado na tabela ") +
                        c.conjunto + QStringLiteral("!! \r") + kAtualize + u'\r' + kComo + QStringLiteral("\r\r") +
                        kCaso1,
                    kTituloEstrutura);
}

// Unlike the missing-field message, this one points to the structure-correction menu and names no
// table.
MensagemErro tipoDoCampoMudou(const CampoDoConjunto& c)
{
    return mensagem(QStringLiteral("O Tipo do Campo \"") + c.campo + QStringLiteral("\" foi modificado !!  \r") +
                        kAtualize +
                        QStringLiteral("\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de "
                                       "Dados\" - \"Correção da Estrutura\"!!!\r\rCaso a atualização não resolver o "
                                       "problema, atualize a \"Definição das tabelas\" pela internet no site."),
                    kTituloEstrutura);
}

// The suite's list of known database and dataset texts, tested in order.
std::optional<MensagemErro> pelaListaDeBanco(const QString& erro)
{
    // The upper-cased copy lets "not found", "is not of the expected type" and "unable to
    // complete" match in any letter case. Every other test is case-sensitive.
    const QString maiusculo = text::maiusculasAscii(erro);
    const bool falaDeCampo = erro.contains(QLatin1String("Field"));
    const std::optional<TextoNosso> nosso = textoNosso(erro);
    const auto eh = [&nosso](Caso caso) { return nosso && nosso->caso == caso; };
    if (eh(Caso::CampoNaoEncontrado))
        return campoNaoEncontrado(nosso->campo);
    // A suite text naming a field that was not found, split by campoDoConjunto.
    if (falaDeCampo && maiusculo.contains(QLatin1String("NOT FOUND")))
        return campoNaoEncontrado(campoDoConjunto(erro));
    if (eh(Caso::TipoDoCampoMudou))
        return tipoDoCampoMudou(nosso->campo);
    if (falaDeCampo && maiusculo.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE")))
        return tipoDoCampoMudou(campoDoConjunto(erro));
    if (erro == u"Key violation") {
        MensagemErro m = mensagem(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"));
        m.icone = ui::Icone::Aviso;
        return m;
    }
    if (erro == u"Master has detail records. Cannot delete or modify.")
        return mensagem(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                       "cadastro(s).\r\rVerifique e tente novamente..."));
    if (erro.contains(QLatin1String("a valid date")) || eh(Caso::DataInvalida))
        return mensagem(QStringLiteral("Data inválida, favor redigitá-la."));
    // For "Field 'NOME' must have a value", p is 14. Copying p-8 = 6 characters from position 7
    // names the field as 'NOME', quotes included.
    if (const qsizetype p = posicao(QStringLiteral("must have a value"), erro); p > 0)
        return mensagem(QStringLiteral("O Campo ") + copia(erro, 7, p - 8) + QStringLiteral(" deve ser preenchido!!"));
    if (erro.contains(QLatin1String("Record locked by another user")))
        return mensagem(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                                       "Verifique, ou tente mais tarde."));
    if (erro == u"Record/Key deleted")
        return mensagem(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    if (erro.contains(QLatin1String("Field value required"))) {
        // The field name is taken from just past "Field: ".
        const qsizetype q = posicao(QStringLiteral("Field:"), erro);
        return mensagem(QStringLiteral("O Campo ") + copia(erro, q + 7, q + 27) +
                        QStringLiteral(" deve ser preenchido!!"));
    }
    if (erro == u"Cannot perform this operation on a closed dataset" || eh(Caso::ConjuntoFechado))
        return mensagem(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    if (erro.contains(QLatin1String("There is no default printer currently selected")))
        return mensagem(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    // The file name shown is the text after "File: ".
    if (erro.contains(QLatin1String("Table does not exist")))
        return mensagem(QStringLiteral("O Arquivo não existe. -> ") +
                        resto(erro, posicao(QStringLiteral("File:"), erro) + 6));
    if (erro.contains(QLatin1String("Dataset not in edit or insert mode")) || eh(Caso::ForaDeEdicao))
        return mensagem(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    if (erro.contains(QLatin1String("Cannot focus a disable")))
        return mensagem(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    if (erro.contains(QLatin1String("empty dataset")) || eh(Caso::ConjuntoVazio))
        return mensagem(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    if (erro.contains(QLatin1String("Circular datalinks are not")))
        return mensagem(QStringLiteral("Ocorreu um Circular Datalink!!"));
    if (erro.contains(QLatin1String("is not a valid floating point")) || eh(Caso::NumeroInvalido))
        return mensagem(QStringLiteral("Número inválido favor redigitá-lo!"));
    if (erro.contains(QLatin1String("Key violation")))
        return mensagem(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + erro);
    if (erro.contains(QLatin1String("Invalid input value.")))
        return mensagem(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para "
                                       "retornar o conteúdo anterior"));
    if (erro.contains(QLatin1String("is not a valid value for field")))
        return foraDaFaixa(erro);
    // A connection that is no longer open is the same case as one that broke: it is reopened.
    if (maiusculo.contains(QLatin1String("UNABLE TO COMPLETE")) || eh(Caso::ConexaoFechada))
        return falhaDeConexao(erro);
    // An empty text matches no test above and means no message at all, so AppException shows
    // nothing for it.
    if (erro.isEmpty())
        return std::nullopt;
    // Any other text is shown as it is, under the default title and icon.
    return mensagem(erro);
}

// The client library is of another build (32 or 64 bits): the suite's older layer says so, ours
// passes on the loader's words (the ELF class, or Windows' "bad executable format", 193).
bool bibliotecaDeOutraArquitetura(const QString& erro)
{
    // The first form is matched in any letter case. The second needs the exact start of our
    // layer's text.
    const QString minusculo = text::minusculasAscii(erro);
    if (minusculo.contains(QLatin1String("cannot load vendor library")) &&
        minusculo.contains(QLatin1String("architecture")))
        return true;
    return erro.startsWith(QStringLiteral("Não foi possível carregar a biblioteca do banco de dados")) &&
           (erro.contains(QLatin1String("ELFCLASS")) || erro.endsWith(QStringLiteral(": código 193")));
}

// Errors of the database layer itself (no engine status): a client library of the wrong build first.
std::optional<MensagemErro> daCamadaDeBanco(const QString& erro)
{
    // Tested before the list. This is the only message here that gets the error icon.
    if (bibliotecaDeOutraArquitetura(erro)) {
        MensagemErro m = mensagem(QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve "
                                                 "ser de mesma versão e 32 bits (x86).\r\r") +
                                  erro);
        m.icone = ui::Icone::Erro;
        return m;
    }
    return pelaListaDeBanco(erro);
}

// Conversion errors keep their own text after a fixed notice about dates and numbers out of range.
MensagemErro deConversao(const QString& erro)
{
    return mensagem(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                                   "permitida! O seguinte Erro Ocorreu:") +
                    erro);
}

// Errors of any other type: missing tables and columns get the structure title, a failed
// connection is reopened, and anything else is shown after a fixed heading.
MensagemErro deOutroTipo(const QString& erro)
{
    const QString maiusculo = text::maiusculasAscii(erro);
    if (maiusculo.contains(QLatin1String("TABLE UNKNOWN")))
        return mensagem(QStringLiteral("A Tabela \"") + ateAQuebra(erro, 15) +
                            QStringLiteral("\" não foi encontrada no banco de dados !! \r") + kAtualize + u'\r' +
                            kComo +
                            QStringLiteral("\r\rCaso a atualização não resolver o problema, atualize a \"Definição "
                                           "das tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no "
                                           "site. "),
                        kTituloEstrutura);
    if (maiusculo.contains(QLatin1String("COLUMN UNKNOWN")))
        return mensagem(QStringLiteral("O Campo \"") +
                            ateAQuebra(erro, posicao(QStringLiteral("UNKNOWN"), maiusculo) + 8) +
                            QStringLiteral("\" não foi encontrado na tabela !! \r") + kAtualize + u'\r' + kComo +
                            QStringLiteral("\r\rCaso a atualização não resolver o problema, atualize a \"Definição "
                                           "das tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via "
                                           "internet\" ou pelo site."),
                        kTituloEstrutura);
    if (maiusculo.contains(QLatin1String("UNABLE TO COMPLETE")))
        return falhaDeConexao(erro);
    return mensagem(QStringLiteral("O seguinte erro ocorreu...\rErro:") + erro);
}

}  // namespace

// The text comes from what(), read as UTF-8. A DbError with a nonzero code is looked up by its
// status vector; one with code 0 comes from the database layer itself. Nothing is returned only
// for an empty text on the list path.
std::optional<MensagemErro> traduzErro(const std::exception& erro)
{
    const QString texto = QString::fromUtf8(erro.what());
    if (const auto* banco = dynamic_cast<const db::DbError*>(&erro))
        return banco->code() != 0 ? porCodigo(banco->codes(), texto) : daCamadaDeBanco(texto);
    if (dynamic_cast<const dataset::DataSetError*>(&erro))
        return pelaListaDeBanco(texto);
    if (dynamic_cast<const data::ErroConversao*>(&erro))
        return deConversao(texto);
    return deOutroTipo(texto);
}

// Registers itself in the given slot, so other code reaches it through that pointer.
TfrmAppException::TfrmAppException(TfrmAppException** referencia) : referencia_(referencia)
{
    if (referencia_)
        *referencia_ = this;
}

TfrmAppException::~TfrmAppException()
{
    // Clears the slot only while it still points here, so a later instance that took over the slot
    // stays registered.
    if (referencia_ && *referencia_ == this)
        *referencia_ = nullptr;
}

void TfrmAppException::AppException(QObject*, const std::exception& erro)
{
    const std::optional<MensagemErro> m = traduzErro(erro);
    // No message is shown, and no reconnection is made, when translation gives nothing.
    if (!m)
        return;
    // The message is shown first. The reconnection, which may raise, comes after it.
    ui::atual().mensagem(m->texto, m->titulo, m->icone);
    // Reconnects only for connection failures, and only while data::dm exists.
    if (m->reconectar && data::dm)
        data::dm->reconectar();
}

}  // namespace qarn::audit
