-- The web copy's options: the version (major.minor) of the exporter that
-- wrote the last script applied. Every script empties the table and inserts
-- one row.
create table options (
  versionnumber varchar(20)
);
