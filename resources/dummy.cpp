// Keeps the resource library non-empty when no resource file is listed yet.
