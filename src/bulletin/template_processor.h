#pragma once

namespace bulletin {

// Turns the template of run::g_job into its bulletin: lead-in lines, the
// header frame, each copied line with its codes replaced, the trailer frame
// and the optional pause line. The template is opened before the bulletin is
// created. Every failure reports and ends the run.
void ProcessTemplate();

}  // namespace bulletin
