create table cemstat_owners (
  statuscode integer not null,
  owner varchar(60) not null,
  notes text,
  primary key (statuscode, owner)
);
