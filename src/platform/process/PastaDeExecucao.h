#pragma once

namespace qarn::processo {

// Without XDG_RUNTIME_DIR (a service, a cron job, a plain root shell) Qt falls back to a folder of
// its own and warns on every run. This names that same private folder, made if missing, so the
// programs stay quiet; a folder that is not the user's alone is left for Qt to judge.
void preparaPastaDeExecucao();

}  // namespace qarn::processo
