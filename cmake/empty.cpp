// Keeps each layer library non-empty while its modules are still being written.
