#!/usr/bin/env bash
# End-to-end checks of the command-line tool: a demo installation, the statements it yields, the
# exit codes and messages of its failures.
set -uo pipefail
saude=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FALHOU: $*" >&2; failures=$((failures + 1)); }

# expect CODE DESCRIPTION -- COMMAND...: runs the command, keeps its output in $out/$err.
expect() {
  local code=$1 what=$2
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [[ $got -eq $code ]] || fail "$what: código $got, esperado $code ($(head -c 300 "$work/err"))"
}
contains() { grep -qF -- "$2" "$work/$1" || fail "saída $1 sem \"$2\": $(head -c 300 "$work/$1")"; }

expect 0 "ajuda" -- "$saude" --help;                      contains out "Uso: saude COMANDO"
expect 0 "versão" -- "$saude" --version;                  contains out "saude "
expect 0 "ajuda do quadro" -- "$saude" quadro --help;     contains out "--milhares"
expect 2 "sem comando" -- "$saude"
expect 2 "comando desconhecido" -- "$saude" nada;        contains err "Comando desconhecido: nada"
expect 2 "opção desconhecida" -- "$saude" resumo --xyz 1; contains err "Opção desconhecida: xyz"

demo=$work/instalação
expect 0 "demo" -- "$saude" demo "$demo" --lancamentos 4000
[[ -f $demo/QARN.INI && -f $demo/dados/ARQ2023/QARN2023.FDB ]] || fail "instalação de demonstração incompleta"
expect 1 "demo sobre base existente" -- "$saude" demo "$demo"
expect 0 "resumo" -- "$saude" resumo --instalacao "$demo"; contains out "Lançamentos:"; contains out "SANTA IRENE"
expect 0 "pasta acentuada num ambiente C" -- env LC_ALL=C LANG=C "$saude" resumo --instalacao "$demo"

expect 2 "quadro inexistente" -- "$saude" quadro 4 --instalacao "$demo" --fim 31/12/2023
expect 2 "data inválida" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/02/2023
expect 2 "sem --fim" -- "$saude" quadro 1 --instalacao "$demo"
expect 2 "sem instalação" -- "$saude" quadro 1 --fim 31/12/2023

expect 0 "quadro 5" -- "$saude" quadro 5 --instalacao "$demo" --fim 31/12/2023 --json "$work/q5.json" --csv "$work/q5.csv"
python3 - "$work/q5.json" <<'PY' || fail "quadro 5 sem mínimo ou sem despesa"
import json, sys
q = json.load(open(sys.argv[1], encoding="utf-8"))
t = q["tabelas"]
assert q["quadro"] == 5 and set(t) == {"Q5A", "Q5B", "Q5C"}
assert t["Q5B"][0]["VALOR2"] > 0, "minimum"
assert t["Q5C"][0]["EMPENHADO"] > 0, "expenditure"
assert t["Q5C"][3]["TITULO"] == "DESPESA LÍQUIDA DA SAÚDE"
PY
for parte in A B C; do
  f=$work/q5_$parte.csv
  [[ -f $f ]] || { fail "CSV $parte ausente"; continue; }
  [[ $(head -c 3 "$f" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "CSV $parte sem BOM"
done
# The reference reading (the column queries) gives the same statement as the one pass.
expect 0 "quadro 5 na leitura de referência" -- "$saude" quadro 5 --instalacao "$demo" --fim 31/12/2023 --leitura referencia --json "$work/q5r.json"
cmp -s "$work/q5.json" "$work/q5r.json" || fail "a leitura de referência mudou o quadro 5"
expect 2 "leitura inexistente" -- "$saude" quadro 5 --instalacao "$demo" --fim 31/12/2023 --leitura rapida
contains err "Leitura inexistente: rapida"
# A list: one generation, each statement written as alone, its number in the file name.
expect 0 "lista de quadros" -- "$saude" quadro 3,5 --instalacao "$demo" --fim 31/12/2023 --json "$work/lista.json" --csv "$work/lista.csv"
cmp -s "$work/q5.json" "$work/lista_5.json" || fail "o quadro 5 da lista difere do quadro 5 sozinho"
[[ -f $work/lista_3.json && -f $work/lista_5_C.csv ]] || fail "a lista não gravou os arquivos de cada quadro"
expect 2 "lista com repetição" -- "$saude" quadro 3,3 --instalacao "$demo" --fim 31/12/2023
expect 2 "lista em PDF" -- "$saude" quadro 3,5 --instalacao "$demo" --fim 31/12/2023 --pdf "$work/lista.pdf"
[[ ! -e $work/lista.pdf ]] || fail "lista gravou PDF"
# The composition of a figure: its postings, then a TOTAL line equal to the figure, in R$ 1 and in
# R$ 1000; a figure that is not a sum of postings says why, with exit code 2.
total_da_saida() { sed -n 's/^TOTAL  //p' "$work/out" | tr -d '.' | tr ',' '.'; }
expect 0 "composição do empenhado do quadro 5" -- "$saude" composicao 5 --instalacao "$demo" --fim 31/12/2023 --tabela Q5C --linha 1 --coluna EMPENHADO
python3 - "$work/q5.json" "$(total_da_saida)" <<'PY' || fail "TOTAL da composição difere do quadro 5"
import json, sys
valor = json.load(open(sys.argv[1], encoding="utf-8"))["tabelas"]["Q5C"][0]["EMPENHADO"]
assert round(valor * 100) == round(float(sys.argv[2]) * 100), (valor, sys.argv[2])
PY
[[ $(wc -l <"$work/out") -gt 10 ]] || fail "composição com poucos lançamentos: $(head -c 300 "$work/out")"
expect 0 "quadro 1 em milhares" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/12/2023 --milhares --json "$work/q1m.json"
linhas_q1=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1], encoding="utf-8"))["tabelas"]["Q1"]))' "$work/q1m.json")
expect 0 "composição do total de receitas em milhares" -- "$saude" composicao 1 --instalacao "$demo" --fim 31/12/2023 --milhares --tabela Q1 --linha "$linhas_q1" --coluna ACUMULADO
python3 - "$work/q1m.json" "$(total_da_saida)" <<'PY' || fail "TOTAL da composição em milhares difere do quadro 1"
import json, sys
linhas = json.load(open(sys.argv[1], encoding="utf-8"))["tabelas"]["Q1"]
assert linhas[-1]["TITULO"] == "TOTAL DE RECEITAS", linhas[-1]
assert round(linhas[-1]["ACUMULADO"] * 100) == round(float(sys.argv[2]) * 100), (linhas[-1], sys.argv[2])
PY
expect 0 "composição em CSV" -- "$saude" composicao 3 --instalacao "$demo" --fim 31/12/2023 --tabela Q3 --linha 1 --coluna EMPENHADO --csv "$work/composicao.csv"
[[ $(head -c 3 "$work/composicao.csv" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "CSV da composição sem BOM"
tail -n 1 "$work/composicao.csv" | grep -q '^TOTAL;' || fail "CSV da composição sem a linha TOTAL"
expect 2 "composição da aplicação mínima" -- "$saude" composicao 5 --instalacao "$demo" --fim 31/12/2023 --tabela Q5B --linha 1 --coluna VALOR2
contains err "aplicação mínima de 15%"
expect 2 "composição de um percentual" -- "$saude" composicao 5 --instalacao "$demo" --fim 31/12/2023 --tabela Q5C --linha 1 --coluna EMPENHADO_PER
contains err "percentual"
expect 2 "composição de um texto" -- "$saude" composicao 3 --instalacao "$demo" --fim 31/12/2023 --tabela Q3 --linha 1 --coluna TITULO
contains err "não é um valor"
expect 2 "composição de tabela inexistente" -- "$saude" composicao 3 --instalacao "$demo" --fim 31/12/2023 --tabela Q5C --linha 1 --coluna EMPENHADO
contains err "não tem a tabela Q5C"

# The new layout's revenue codes reach statement 5's base only when asked for.
expect 0 "quadro 5 no novo leiaute" -- "$saude" quadro 5 --instalacao "$demo" --fim 31/12/2023 --novo-layout --json "$work/q5n.json"
python3 - "$work/q5.json" "$work/q5n.json" <<'PY' || fail "o novo leiaute não mudou a base do quadro 5"
import json, sys
base = [json.load(open(f, encoding="utf-8"))["tabelas"]["Q5A"][0]["VALOR2"] for f in sys.argv[1:]]
assert base[1] > base[0], base
PY

# The printed statements: the footer names the spreadsheet version; the total closes the rows
# above it instead of standing alone on a page.
if command -v pdftotext >/dev/null; then
  expect 0 "quadro 3 em PDF" -- "$saude" quadro 3 --instalacao "$demo" --fim 31/12/2023 --pdf "$work/q3.pdf"
  pdftotext -layout "$work/q3.pdf" "$work/q3.txt"
  grep -q 'Planilha Saúde Versão 2023 ' "$work/q3.txt" || fail "rodapé do quadro 3 sem \"Planilha Saúde Versão 2023\""
  expect 0 "quadro 2 em PDF" -- "$saude" quadro 2 --instalacao "$demo" --fim 31/12/2023 --pdf "$work/q2.pdf"
  ultima=$(pdfinfo "$work/q2.pdf" | awk '/^Pages:/ {print $2}')
  pdftotext -layout -f "$ultima" -l "$ultima" "$work/q2.pdf" "$work/q2.txt"
  grep -q '^TOTAL:' "$work/q2.txt" || fail "quadro 2 sem TOTAL na última página"
  linhas=$(grep -cE '[0-9]{1,3}(\.[0-9]{3})*,[0-9]{2} *$' "$work/q2.txt")
  ((linhas > 1)) || fail "o TOTAL do quadro 2 ficou sozinho na última página"
fi

expect 0 "quadro 1 na tela" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/03/2023 --milhares
contains out "Período: 01/01/2023  até  31/03/2023"; contains out "R\$ 1000"; contains out "TOTAL DE RECEITAS"

for fim in 31/01/2024 31/12/9999; do
  expect 2 "período fora do exercício ($fim)" -- "$saude" quadro 3 --instalacao "$demo" --fim "$fim" --json "$work/q3.json"
  contains err "fora do exercício de 2023"
  contains err "Use saude quadro --help"
  [[ ! -e $work/q3.json ]] || fail "quadro recusado gravou arquivo"
done

# Output never replaces what it names unless that is a regular file, and never loses it on failure.
expect 0 "quadro em /dev/null" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/03/2023 --json /dev/null
[[ -c /dev/null ]] || fail "/dev/null deixou de ser um dispositivo"
printf 'anterior' >"$work/anterior.pdf"
expect 1 "PDF num disco cheio" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/03/2023 --pdf /dev/full
contains err "sem espaço em disco"
expect 0 "CSV na saída padrão" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/03/2023 --csv -
contains out "TOTAL DE RECEITAS"
# A successful run says nothing on stderr, not even where the runtime folder is missing.
expect 0 "resumo sem pasta de execução" -- env -u XDG_RUNTIME_DIR "$saude" resumo --instalacao "$demo"
[[ ! -s $work/err ]] || fail "ruído na saída de erro: $(head -c 300 "$work/err")"

expect 0 "consulta" -- "$saude" consulta --instalacao "$demo" --conta 6221 --subfuncao 301
contains out "Registros Encontrados..."; contains out "TOTAL"
expect 0 "consulta que não acha nada" -- "$saude" consulta --instalacao "$demo" --conta "6' OR '1'='1"
contains out "0  Registros Encontrados..."
expect 0 "prefixo mais longo que qualquer código" -- "$saude" consulta --instalacao "$demo" --conta "$(printf '6%.0s' {1..300})"
contains out "0  Registros Encontrados..."
expect 2 "função não numérica" -- "$saude" consulta --instalacao "$demo" --funcao "10 OR 1=1"
contains err "A função deve ser um número"
expect 0 "consulta em CSV" -- "$saude" consulta --instalacao "$demo" --vingrupo 31 --csv "$work/consulta.csv"
grep -q '^TOTAL;' "$work/consulta.csv" || fail "CSV da consulta sem total"

# pacote: a plain-form packet (Windows-1252 text) with a pending change log prints its current rows
printf '<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ID" fieldtype="i4"/><FIELD attrname="NOME" fieldtype="string" WIDTH="60"/></FIELDS><PARAMS CHANGE_LOG="3 1 8 4 0 4 2 0 2"/></METADATA><ROWDATA><ROW RowState="1" ID="1" NOME="Ana"/><ROW RowState="2" ID="2" NOME="Bruno"/><ROW RowState="8" ID="1" NOME="Ana Concei\xe7\xe3o"/><ROW RowState="4" ID="3"/></ROWDATA></DATAPACKET>' >"$work/p.xml"
esperado='{"campos":[{"nome":"ID","tipo":"inteiro","tamanho":0},{"nome":"NOME","tipo":"texto","tamanho":60}],"linhas":[{"ID":1,"NOME":"Ana Conceição"},{"ID":3,"NOME":null}]}'
expect 0 "pacote" -- "$saude" pacote "$work/p.xml"
[[ $(cat "$work/out") == "$esperado" ]] || fail "pacote: $(cat "$work/out")"
head -c 100 "$work/p.xml" >"$work/cortado.xml"
expect 1 "pacote truncado" -- "$saude" pacote "$work/cortado.xml"

# arquivos: import, list and export on the demo installation
expect 0 "importar arquivo" -- "$saude" arquivos --instalacao "$demo" --importar "$work/p.xml"
expect 0 "listar arquivos" -- "$saude" arquivos --instalacao "$demo"
grep -qP '^P\.XML\t' "$work/out" || fail "arquivos não lista o arquivo importado: $(cat "$work/out")"
expect 0 "exportar arquivo" -- "$saude" arquivos --instalacao "$demo" --exportar p.Xml "$work/saida.xml"
cmp -s "$work/p.xml" "$work/saida.xml" || fail "o arquivo exportado difere do importado"

# layouts: statement 1 printed in a layout stored in the database, then in the built-in one again
expect 0 "ajuda de layouts" -- "$saude" layouts --help; contains out "--importar ARQUIVO --nome NOME [--padrao]"
layouts() { "$saude" layouts --instalacao "$demo" "$@"; }
expect 2 "layouts sem ação" -- layouts --quadro 1; contains err "uma, e só uma"
expect 2 "layouts com duas ações" -- layouts --quadro 1 --listar --original; contains err "uma, e só uma"
expect 2 "layouts sem quadro" -- layouts --listar; contains err "--quadro N"
expect 2 "layouts de quadro inexistente" -- layouts --quadro 4 --listar; contains err "Demonstrativo inexistente: 4"
expect 2 "importar sem nome" -- layouts --quadro 1 --importar "$work/q1.json"; contains err "--nome NOME"
expect 2 "padrão sem nome" -- layouts --quadro 1 --padrao; contains err "--padrao NOME"
expect 2 "nome longo demais" -- layouts --quadro 1 --importar "$work/q1.json" --nome "$(printf 'x%.0s' {1..61})"
contains err "o limite é 60"
expect 0 "listar sem layouts" -- layouts --quadro 1 --listar; contains out "Nenhum layout guardado para o demonstrativo 1"
expect 0 "exportar o layout do quadro 1" -- layouts --quadro 1 --exportar "$work/q1.json"
contains out "layout original"
novo="Impostos Arrecadados pelo Municipio"
python3 - "$work/q1.json" "$work/q1-novo.json" "$novo" <<'PY' || fail "o layout exportado não tem o título \"Receitas de Impostos\""
import json, sys
modelo = json.load(open(sys.argv[1], encoding="utf-8"))
trocados = 0
def troca(no):
    global trocados
    if isinstance(no, dict):
        if no.get("texto") == "Receitas de Impostos":
            no["texto"] = sys.argv[3]
            trocados += 1
        for v in no.values():
            troca(v)
    elif isinstance(no, list):
        for v in no:
            troca(v)
troca(modelo)
assert trocados == 1, trocados
json.dump(modelo, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)
PY
expect 0 "exportar o layout do quadro 2" -- layouts --quadro 2 --exportar "$work/q2-layout.json"
expect 1 "importar o layout de outro demonstrativo" -- layouts --quadro 1 --importar "$work/q2-layout.json" --nome Q2
contains err "não é deste demonstrativo"
expect 0 "importar layout como padrão" -- layouts --quadro 1 --importar "$work/q1-novo.json" --nome "Título novo" --padrao
expect 1 "importar com nome repetido" -- layouts --quadro 1 --importar "$work/q1.json" --nome "Título novo"
contains err "Já existe um layout chamado \"Título novo\""
expect 0 "importar sem padrão" -- layouts --quadro 1 --importar "$work/q1.json" --nome "Cópia do original"
expect 0 "listar layouts" -- layouts --quadro 1 --listar
grep -qP '^Título novo\t\d\d/\d\d/\d{4} \d\d:\d\d\tS\tN$' "$work/out" || fail "listagem sem o padrão: $(cat "$work/out")"
grep -qP '^Cópia do original\t.*\tN\tN$' "$work/out" || fail "listagem sem a cópia: $(cat "$work/out")"
expect 0 "exportar o layout padrão" -- layouts --quadro 1 --exportar "$work/q1-padrao.json"
contains out "Título novo"
cmp -s "$work/q1-novo.json" "$work/q1-padrao.json" || fail "o layout exportado não é o guardado"
if command -v pdftotext >/dev/null; then
  expect 0 "quadro 1 no layout guardado" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/03/2023 --pdf "$work/q1n.pdf"
  pdftotext -layout "$work/q1n.pdf" "$work/q1n.txt"
  grep -q "$novo" "$work/q1n.txt" || fail "o PDF do quadro 1 não mostra o título do layout guardado"
fi
expect 0 "voltar ao original" -- layouts --quadro 1 --original; contains out "layout original"
expect 0 "listar depois do original" -- layouts --quadro 1 --listar
[[ $(grep -cP '\tS\t[SN]$' "$work/out") -eq 0 ]] || fail "restou layout padrão: $(cat "$work/out")"
if command -v pdftotext >/dev/null; then
  expect 0 "quadro 1 no layout original" -- "$saude" quadro 1 --instalacao "$demo" --fim 31/03/2023 --pdf "$work/q1o.pdf"
  pdftotext -layout "$work/q1o.pdf" "$work/q1o.txt"
  grep -q "$novo" "$work/q1o.txt" && fail "o PDF do quadro 1 ainda mostra o título do layout guardado"
  grep -qP 'Receitas de Impostos(?! - Base)' "$work/q1o.txt" || fail "o PDF do quadro 1 não voltou ao título original"
fi
expect 1 "padrão inexistente" -- layouts --quadro 1 --padrao "Nenhum"; contains err "Não há layout chamado \"Nenhum\""
expect 0 "escolher o padrão pelo nome" -- layouts --quadro 1 --padrao "Cópia do original"
expect 0 "listar depois de escolher" -- layouts --quadro 1 --listar
[[ $(grep -cP '\tS\tN$' "$work/out") -eq 1 ]] && grep -qP '^Cópia do original\t.*\tS\tN$' "$work/out" ||
  fail "o padrão escolhido não é o único: $(cat "$work/out")"
expect 0 "voltar ao original de novo" -- layouts --quadro 1 --original

semBase=$work/sem-base
mkdir -p "$semBase"
printf '[QARN]\r\nAno=2023\r\nCaminho_Base_Dados=%s/dados/\r\n' "$semBase" >"$semBase/QARN.INI"
expect 1 "base ausente" -- "$saude" resumo --instalacao "$semBase"
contains err "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."
printf 'DLL=libnaoexiste.so.9\r\n' >>"$semBase/QARN.INI"
expect 1 "biblioteca ausente" -- "$saude" resumo --instalacao "$semBase"
contains err "(libnaoexiste.so.9)"

# The year's package: every period's statements as PDF/A, XLSX and JSON, each JSON the statement
# generated alone, the cross-checks all OK, the follow-up chart.
pacote=$work/pacote
expect 0 "pacote do exercício" -- "$saude" exercicio --instalacao "$demo" --ano 2023 --saida "$pacote"
contains out "Conferência:"; contains err "Gerando os demonstrativos de T1"
declare -A fins=([T1]=31/03/2023 [Q1]=30/04/2023 [T2]=30/06/2023 [Q2]=31/08/2023 [T3]=30/09/2023
                 [T4]=31/12/2023 [Q3]=31/12/2023)
for periodo in "${!fins[@]}"; do
  for n in 1 2 3 5; do
    base=$pacote/$periodo/quadro$n
    for ext in pdf xlsx json; do [[ -s $base.$ext ]] || fail "pacote sem $periodo/quadro$n.$ext"; done
    "$saude" quadro $n --instalacao "$demo" --fim "${fins[$periodo]}" --json "$work/sozinho.json" 2>/dev/null
    cmp -s "$base.json" "$work/sozinho.json" || fail "pacote: $periodo/quadro$n.json difere do quadro gerado sozinho"
    if command -v pdfinfo >/dev/null; then
      pdfinfo -meta "$base.pdf" | grep -qF 'pdfaid:part="1"' || fail "pacote: $periodo/quadro$n.pdf não é PDF/A"
    fi
  done
done
# Each spreadsheet opened and its cells read back: its numbers are the amounts of the JSON.
python3 - "$pacote" <<'PY' || fail "pacote: planilhas ilegíveis ou com outros valores"
import glob, json, re, sys, zipfile
for xlsx in glob.glob(sys.argv[1] + "/*/quadro*.xlsx"):
    tabelas = json.load(open(xlsx[:-4] + "json", encoding="utf-8"))["tabelas"]
    valores = {round(v, 2) for t in tabelas.values() for linha in t for v in linha.values()
               if isinstance(v, (int, float)) and not isinstance(v, bool)}
    with zipfile.ZipFile(xlsx) as z:
        folhas = [n for n in z.namelist() if re.match(r"xl/worksheets/sheet\d+\.xml$", n)]
        assert len(folhas) == len(tabelas), xlsx
        textos = z.read("xl/sharedStrings.xml").decode()
        celulas = [c for f in folhas for c in re.findall(r"<c ([^>]*)><v>([^<]*)</v>", z.read(f).decode())]
    # Texts are indices into the shared strings; the other cells are the amounts.
    numeros = [float(v) for atributos, v in celulas if 't="' not in atributos]
    assert numeros and "<t" in textos, xlsx
    fora = [v for v in numeros if round(v, 2) not in valores]
    assert not fora, (xlsx, fora[:5])
PY
csv=$pacote/conferencia.csv
[[ -s $csv && -s $pacote/conferencia.pdf && -s $pacote/acompanhamento.pdf ]] || fail "pacote sem conferência ou acompanhamento"
[[ $(head -c 4 "$pacote/acompanhamento.png" | od -An -tx1 | tr -d ' ') == 89504e47 ]] || fail "acompanhamento.png não é PNG"
python3 - "$csv" <<'PY' || fail "conferência incompleta ou divergente"
import sys
linhas = open(sys.argv[1], encoding="utf-8-sig").read().splitlines()
assert linhas[0] == "verificacao;periodo;esperado;obtido;situacao", linhas[0]
campos = [l.rsplit(";", 4) for l in linhas[1:]]
assert campos and all(c[4] == "OK" for c in campos), [c for c in campos if c[4] != "OK"][:3]
assert {c[1] for c in campos} == {"T1", "T2", "T3", "T4", "Q1", "Q2", "Q3"}
PY
if command -v pdfinfo >/dev/null; then
  for f in conferencia acompanhamento; do
    pdfinfo -meta "$pacote/$f.pdf" | grep -qF 'pdfaid:part="1"' || fail "$f.pdf não é PDF/A"
  done
  pdftotext -layout "$pacote/acompanhamento.pdf" "$work/acompanhamento.txt"
  grep -qF "Aplicação mínima (15% da receita)" "$work/acompanhamento.txt" || fail "acompanhamento sem a linha de 15%"
fi
expect 2 "pacote de outro ano" -- "$saude" exercicio --instalacao "$demo" --ano 2022 --saida "$work/outro"
contains err "O ano 2022 não é o exercício desta instalação (2023)."
expect 1 "pacote numa pasta impossível" -- "$saude" exercicio --instalacao "$demo" --ano 2023 --saida "$work/q5.json/pacote"
contains err "Não foi possível gravar na pasta"

# Through the test's own server on loopback, named as host/port: four desks print statement 1 at once.
if [[ -n ${QARN_TEST_SERVER:-} ]]; then
  servidor=$work/servidor
  mkdir -p "$servidor"
  printf '[QARN]\r\nAno=2023\r\nServidor=%s\r\nCaminho_Base_Dados=%s/dados/\r\n[analytics]\r\nativo=N\r\n' \
    "$QARN_TEST_SERVER" "$demo" >"$servidor/QARN.INI"
  expect 0 "resumo pelo servidor" -- "$saude" resumo --instalacao "$servidor"; contains out "SANTA IRENE"
  pids=()
  for i in 1 2 3 4; do
    "$saude" quadro 1 --instalacao "$servidor" --fim 31/12/2023 --json "$work/servidor$i.json" 2>"$work/servidor$i.err" &
    pids+=($!)
  done
  for i in 1 2 3 4; do
    wait "${pids[$((i - 1))]}" || fail "mesa $i pelo servidor: $(head -c 300 "$work/servidor$i.err")"
  done
  for i in 2 3 4; do
    cmp -s "$work/servidor1.json" "$work/servidor$i.json" || fail "mesa $i imprimiu outros números"
  done
fi

if ((failures)); then
  echo "$failures verificação(ões) falharam" >&2
  exit 1
fi
echo "Todas as verificações da linha de comando passaram."
