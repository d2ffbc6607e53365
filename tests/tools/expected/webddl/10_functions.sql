-- Copied as it stands.
create function web_replace_row() returns trigger language plpgsql as $$ begin return NEW; end $$;
