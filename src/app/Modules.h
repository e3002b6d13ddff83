#pragma once

// Each folder has one module function that registers what it brings: its windows (WindowRegistry),
// the starting rows it adds to the template (AccountSetData::registerTemplateStep), its steps of
// the demo set (DemoData::registerStep) and the rights targets it governs. The program and the
// build step that writes the data files call registerAllModules() once, before anything else.
void registerAllModules();
