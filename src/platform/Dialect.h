#pragma once

// The two SQL back ends of the program: the embedded default and the shared server.
enum class Dialect { SQLite, PostgreSQL };
