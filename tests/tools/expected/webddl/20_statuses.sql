-- The statuses of the web copy.

-- Statuses of the web copy.
create table cemstat (
  statuscode integer not null primary key,
  status_name varchar(60),
  -- Stamped by the script.
  lasteditdate timestamp(0)
);
create index cemstat_names on cemstat (status_name);
create trigger cemstat_replace before insert on cemstat
  for each row execute function web_replace_row('statuscode');
