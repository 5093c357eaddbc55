#!/usr/bin/env bash
set -euo pipefail
"$1" --version >/dev/null || true

saude=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# pacote: a plain-form packet (Windows-1252 text) with a pending change log prints its current rows
printf '<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ID" fieldtype="i4"/><FIELD attrname="NOME" fieldtype="string" WIDTH="60"/></FIELDS><PARAMS CHANGE_LOG="3 1 8 4 0 4 2 0 2"/></METADATA><ROWDATA><ROW RowState="1" ID="1" NOME="Ana"/><ROW RowState="2" ID="2" NOME="Bruno"/><ROW RowState="8" ID="1" NOME="Ana Concei\xe7\xe3o"/><ROW RowState="4" ID="3"/></ROWDATA></DATAPACKET>' >"$work/p.xml"
expected='{"campos":[{"nome":"ID","tipo":"inteiro","tamanho":0},{"nome":"NOME","tipo":"texto","tamanho":60}],"linhas":[{"ID":1,"NOME":"Ana Conceição"},{"ID":3,"NOME":null}]}'
[[ $("$saude" pacote "$work/p.xml") == "$expected" ]] || fail "pacote"
head -c 100 "$work/p.xml" >"$work/cortado.xml"
if "$saude" pacote "$work/cortado.xml" 2>/dev/null; then fail "pacote accepted a truncated packet"; fi

# arquivos: import, list and export on a demo installation
"$saude" demo "$work/inst" --lancamentos 100 >/dev/null 2>&1
"$saude" arquivos --instalacao "$work/inst" --importar "$work/p.xml" >/dev/null
[[ $("$saude" arquivos --instalacao "$work/inst") == *$'P.XML\t'* ]] || fail "arquivos lists the imported file"
"$saude" arquivos --instalacao "$work/inst" --exportar p.Xml "$work/saida.xml"
cmp -s "$work/p.xml" "$work/saida.xml" || fail "exported bytes differ from the imported ones"
echo "cli acceptance: ok"
